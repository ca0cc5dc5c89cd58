#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A private ALSA configuration for one test process: written to a scratch
// folder and selected through ALSA_CONFIG_PATH before the first ALSA call.
class AlsaTestConfig {
public:
    AlsaTestConfig();
    ~AlsaTestConfig();

    // "default" is a file PCM that captures the given bytes, over a null
    // slave (which has a whole ring of frames ready at once).
    void UseFileCapture(const std::vector<std::uint8_t>& bytes);
    // No PCM at all: the system lists no capture device.
    void UseNoDevice();
    // "default" names a sound card that does not exist.
    void UseMissingCard();

    const std::filesystem::path& Dir() const { return m_dir; }

    // Bytes of 16-bit little-endian samples.
    static std::vector<std::uint8_t> Samples(const std::vector<std::int16_t>& samples);

    // Bytes of `count` samples where sample k holds 3k + 1 + add: the low bytes
    // at the nine tap offsets all differ.
    static std::vector<std::uint8_t> Ramp(std::size_t count = 65536, std::int16_t add = 0);

private:
    void Write(const std::string& text);

    std::filesystem::path m_dir;
};
