#pragma once

#include "Samples.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The sound server that a ctest fixture runs for the server tests (tests/rig
// start DIR SERVER): PipeWire or PulseAudio, private to the build, with a
// null sink whose monitor is the default source, fed by one playback stream
// that plays DIR/pattern.raw. The test finds it through $TAPBARS_RIG_DIR
// alone: the rig's DIR/env (PULSE_SERVER, XDG_RUNTIME_DIR, the server's
// name, ...) joins this process's environment before main.
namespace ServerRig {

inline std::string Dir() {
    const char* dir = std::getenv("TAPBARS_RIG_DIR");
    return dir ? dir : "";
}

// Why the rig cannot be used; empty once DIR/env is in the environment.
inline const std::string& Missing() {
    static const std::string missing = [] {
        if (Dir().empty())
            return std::string("TAPBARS_RIG_DIR is unset: run the test through ctest, which "
                               "starts the rig, or name a folder where tests/rig runs one");
        std::ifstream env(std::filesystem::path(Dir()) / "env");
        if (!env)
            return "no rig runs in " + Dir() + " (no env file; see its *.log)";
        for (std::string line; std::getline(env, line);) {
            const auto equals = line.find('=');
            if (equals != std::string::npos)
                setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
        }
        return std::string();
    }();
    return missing;
}

// The rig's PULSE_SERVER, kept from before main: AlsaTestConfig points the
// variable elsewhere for the code under test.
inline const std::string Address = [] {
    Missing();
    const char* address = std::getenv("PULSE_SERVER");
    return std::string(address ? address : "");
}();

inline bool Running() {
    return Missing().empty() && !Address.empty();
}

// "pipewire" or "pulseaudio".
inline std::string Server() {
    Missing();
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
    Missing();
    const char* path = std::getenv("TAPBARS_PIPEWIRE_ALSA_PLUGIN");
    return path ? path : "";
}

// Plays a constant sample from now on (within a few hundred ms).
inline void Play(std::int16_t sample) {
    const std::filesystem::path rig = Dir();
    const auto bytes = Samples::Bytes({sample});
    std::ofstream(rig / "pattern.next", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), 2);
    std::filesystem::rename(rig / "pattern.next", rig / "pattern.raw");
}

// Runs a shell command with the rig's own address.
inline int Run(const std::string& command) {
    return std::system(("PULSE_SERVER='" + Address + "' " + command).c_str());
}

// Runs tests/rig COMMAND on this test's rig; ms, if given, gets how long
// it took.
inline bool Call(const std::string& command, long* ms = nullptr) {
    const auto begun = std::chrono::steady_clock::now();
    const bool done =
        Run("'" TAPBARS_SOURCE_DIR "/tests/rig' " + command + " '" + Dir() + "'") == 0;
    if (ms)
        *ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - begun)
                  .count();
    return done;
}

// How long the last kill and launch took, as the test waited for them (the
// rig's own figures are in DIR/rig.log).
inline long KillMs = -1;
inline long LaunchMs = -1;

// As a crash would: the server process itself (pipewire or pulseaudio).
inline bool KillServer() {
    return Call("kill", &KillMs);
}
inline bool RelaunchServer() {
    return Call("launch", &LaunchMs);
}

// A server killed at `killed` and relaunched is to be back within `limit`;
// the rig's own kill and launch may leave no time for it on a loaded
// machine. Prints the times as figures; returns why the case could not be
// tested, or "" when the server was back in time.
inline std::string BackTooLate(std::chrono::steady_clock::time_point killed,
                               std::chrono::milliseconds limit) {
    const long back = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - killed)
                          .count();
    std::printf("figure rig_kill_ms = %ld\nfigure rig_launch_ms = %ld\nfigure rig_back_ms = %ld\n",
                KillMs, LaunchMs, back);
    if (back < limit.count())
        return "";
    return "the rig's relaunch was too slow for this case: the server was back " +
           std::to_string(back) + " ms after the kill (the rig's kill took " +
           std::to_string(KillMs) + " ms, its launch " + std::to_string(LaunchMs) +
           " ms), not within " + std::to_string(limit.count()) + " ms";
}

// Stops (SIGSTOP) the process that answers the PulseAudio protocol
// (pulseaudio, or pipewire-pulse), and continues it: a hung server.
inline bool HangServer() {
    return Call("hang");
}
inline bool ResumeServer() {
    return Call("resume");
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

// Fails a test when its rig does not run: a server test that cannot run
// never passes. A rig that the test before left broken (a player no longer
// linked, a relaunch that wedged) is made whole first (tests/rig whole), so
// that one fault fails one test, not the ones after it.
#define REQUIRE_SERVER_RIG()                                                                       \
    do {                                                                                           \
        if (!ServerRig::Running())                                                                 \
            FAIL() << "the sound-server rig is not running: " << ServerRig::Missing();             \
        if (!ServerRig::Call("whole"))                                                             \
            FAIL() << "the sound-server rig could not be made whole: its logs are in "             \
                   << ServerRig::Dir();                                                            \
    } while (false)
