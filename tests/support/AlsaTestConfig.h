#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A private ALSA configuration for one test process: written to a scratch
// folder and selected through ALSA_CONFIG_PATH before the first ALSA call,
// so no test depends on, or touches, the machine's own configuration. It
// also points PULSE_SERVER nowhere: with no sound server answering, the
// capture input takes ALSA, the route under test (ServerRig keeps the rig's
// own address for its tools).
class AlsaTestConfig {
public:
    AlsaTestConfig();
    ~AlsaTestConfig();

    AlsaTestConfig(const AlsaTestConfig&) = delete;
    AlsaTestConfig& operator=(const AlsaTestConfig&) = delete;

    // The whole configuration, as ALSA's own syntax.
    void Use(const std::string& text);
    // "default" is a file PCM that captures the given bytes, over a null
    // slave (which has a whole ring of frames ready at once).
    void UseFileCapture(const std::vector<std::uint8_t>& bytes);
    // No PCM at all: the system lists no capture device.
    void UseNoDevice();
    // "default" names a sound card that does not exist.
    void UseMissingCard();
    // "default" reaches the PulseAudio-protocol server at address (as in
    // PULSE_SERVER) through ALSA's pulse plugin.
    void UsePulsePlugin(const std::string& server);
    // "default" reaches PipeWire through its own ALSA plugin, the library at
    // pluginPath.
    void UsePipeWirePlugin(const std::string& pluginPath);

    const std::filesystem::path& Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};
