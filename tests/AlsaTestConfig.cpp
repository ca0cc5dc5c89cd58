/*
 * Makes a throwaway ALSA setup on disk and steers the process to it. The folder lives as long as
 * the object, and every configuration passes through Write, so a later choice overwrites the file
 * of an earlier one. The static helpers turn sample values into bytes fit for the file capture.
 */
#include "AlsaTestConfig.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

AlsaTestConfig::AlsaTestConfig() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbars-alsa-XXXXXX").string();
    // mkdtemp fills in the X's in place, so afterwards pattern holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    m_dir = pattern;
}

AlsaTestConfig::~AlsaTestConfig() {
    std::error_code ignored;
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

void AlsaTestConfig::Write(const std::string& text) {
    const auto path = m_dir / "asound.conf";
    std::ofstream(path) << text;
    setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
}

void AlsaTestConfig::UseFileCapture(const std::vector<std::uint8_t>& bytes) {
    const auto infile = m_dir / "capture.raw";
    std::ofstream(infile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Write("pcm.!default {\n"
          "  type file\n"
          "  slave.pcm { type null }\n"
          "  file \"/dev/null\"\n"
          "  infile \"" +
          infile.string() +
          "\"\n"
          "  format \"raw\"\n"
          "}\n");
}

void AlsaTestConfig::UseNoDevice() {
    Write("# no PCM defined\n");
}

void AlsaTestConfig::UseMissingCard() {
    Write("pcm.!default { type hw card 29 }\n");
}

std::vector<std::uint8_t> AlsaTestConfig::Samples(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int16_t s : samples) {
        // Unsigned, so the shift brings in zeros: -2 becomes 0xFFFE and is stored as FE FF.
        const auto u = static_cast<std::uint16_t>(s);
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> AlsaTestConfig::Ramp(std::size_t count, std::int16_t add) {
    std::vector<std::int16_t> samples(count);
    // The cast wraps past 32767: with add 0, k = 10922 gives 32767 and k = 10923 gives -32766.
    for (std::size_t k = 0; k < count; ++k)
        samples[k] = static_cast<std::int16_t>(3 * k + 1 + add);
    return Samples(samples);
}
