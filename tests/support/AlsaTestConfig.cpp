/*
 * Writes one ALSA configuration at a time into a scratch folder and points the environment at it.
 * Each ready-made setup is only a text handed to Use, which replaces the previous file and sets
 * both variables again.
 */
#include "AlsaTestConfig.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

AlsaTestConfig::AlsaTestConfig() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbars-alsa-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    m_dir = pattern;
}

AlsaTestConfig::~AlsaTestConfig() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void AlsaTestConfig::Use(const std::string& text) {
    const auto path = m_dir / "asound.conf";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the variable names the file.
    std::ofstream(path) << text;
    setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + (m_dir / "no-server").string()).c_str(), 1);
}

void AlsaTestConfig::UseFileCapture(const std::vector<std::uint8_t>& bytes) {
    const auto infile = m_dir / "capture.raw";
    std::ofstream(infile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Use("pcm.!default {\n"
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
    Use("# no PCM defined\n");
}

void AlsaTestConfig::UseMissingCard() {
    Use("pcm.!default { type hw card 29 }\n");
}

void AlsaTestConfig::UsePulsePlugin(const std::string& server) {
    // The address must stand in the text itself, since Use points PULSE_SERVER at a path in the
    // scratch folder.
    Use("pcm.!default { type pulse server \"" + server + "\" }\n");
}

void AlsaTestConfig::UsePipeWirePlugin(const std::string& pluginPath) {
    // The pcm_type entry tells ALSA which library implements the type named below it.
    Use("pcm_type.pipewire { lib \"" + pluginPath +
        "\" }\n"
        "pcm.!default { type pipewire }\n");
}
