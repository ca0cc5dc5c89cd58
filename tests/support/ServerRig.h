#pragma once

#include "Samples.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The sound server that script/test runs for the capture tests (rig_start in
// script/lib.sh): PipeWire or PulseAudio, private to the run, with a null
// sink whose monitor is the default source, fed by one playback stream that
// plays $TAPBARS_RIG_DIR/pattern.raw.
namespace ServerRig {

// The rig's PULSE_SERVER as the process started with it: AlsaTestConfig
// points the variable elsewhere for the code under test.
inline const std::string Address = [] {
    const char* address = std::getenv("PULSE_SERVER");
    return std::string(address ? address : "");
}();

inline bool Running() {
    return std::getenv("TAPBARS_RIG_DIR") && !Address.empty();
}

// "pipewire" or "pulseaudio".
inline std::string Server() {
    const char* server = std::getenv("TAPBARS_SOUND_SERVER");
    return server ? server : "";
}

inline bool IsPipeWire() {
    return Server() == "pipewire";
}

// Samples of silence that a new capture may start with: PipeWire delivers a
// quantum or so of silence as data before the source's own (up to 128
// samples seen with the graph held at 8000 Hz); PulseAudio none.
inline std::size_t LeadingSilence() {
    return IsPipeWire() ? 160 : 0;
}

// PipeWire's own ALSA plugin, for the route a PipeWire desktop's "default" takes.
inline std::string PipeWireAlsaPlugin() {
    const char* path = std::getenv("TAPBARS_PIPEWIRE_ALSA_PLUGIN");
    return path ? path : "";
}

// Plays a constant sample from now on (within a few hundred ms).
inline void Play(std::int16_t sample) {
    const std::filesystem::path rig = std::getenv("TAPBARS_RIG_DIR");
    const auto bytes = Samples::Bytes({sample});
    std::ofstream(rig / "pattern.next", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), 2);
    std::filesystem::rename(rig / "pattern.next", rig / "pattern.raw");
}

// Runs a shell command with the rig's own address.
inline int Run(const std::string& command) {
    return std::system(("PULSE_SERVER='" + Address + "' " + command).c_str());
}

// Runs one of script/lib.sh's rig functions.
inline bool Call(const std::string& function) {
    return Run("bash -c '. \"" TAPBARS_SOURCE_DIR "/script/lib.sh\" && " + function + "'") == 0;
}

// As a crash would: the server process itself (pipewire or pulseaudio).
inline bool KillServer() {
    return Call("rig_kill");
}
inline bool RelaunchServer() {
    return Call("rig_launch");
}

// Stops (SIGSTOP) the process that answers the PulseAudio protocol
// (pulseaudio, or pipewire-pulse), and continues it: a hung server.
inline bool HangServer() {
    return Call("rig_hang");
}
inline bool ResumeServer() {
    return Call("rig_resume");
}

// Continues a hung server when it goes, however the test ends.
class HungServer {
public:
    HungServer()
        : m_hung(HangServer()) {}
    ~HungServer() { Resume(); }
    HungServer(const HungServer&) = delete;
    HungServer& operator=(const HungServer&) = delete;

    bool Hung() const { return m_hung; }
    bool Resume() {
        if (!m_hung)
            return true;
        m_hung = false;
        return ResumeServer();
    }

private:
    bool m_hung;
};

// What a shell command, run with the rig's own address, prints.
inline std::string Shell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("PULSE_SERVER='" + Address + "' " + command).c_str(), "r"), pclose);
    std::string out;
    char chunk[256];
    while (pipe && fgets(chunk, sizeof chunk, pipe.get()))
        out += chunk;
    return out;
}

// The server's capture streams, one line each; empty when none records.
inline std::string CaptureStreams() {
    return Shell("pactl list short source-outputs 2>/dev/null");
}

} // namespace ServerRig

// Skips a test when no rig runs, unless script/test asked for it.
#define REQUIRE_SERVER_RIG()                                                                       \
    do {                                                                                           \
        if (!ServerRig::Running()) {                                                               \
            if (std::getenv("TAPBARS_REQUIRE_RIG"))                                                \
                FAIL() << "the sound-server rig is not running";                                   \
            GTEST_SKIP() << "no sound-server rig: run script/test";                                \
        }                                                                                          \
    } while (false)
