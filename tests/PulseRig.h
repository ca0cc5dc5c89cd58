#pragma once

#include "AlsaTestConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The PulseAudio server that script/test runs for the capture tests (see
// rig_start in script/lib.sh): a null sink whose monitor is the default
// source, fed by one playback stream that plays $TAPBARS_RIG_DIR/pattern.raw.
namespace PulseRig {

inline bool Running() {
    return std::getenv("TAPBARS_RIG_DIR") && std::getenv("PULSE_SERVER");
}

// Plays a constant sample from now on (within a few hundred ms).
inline void Play(std::int16_t sample) {
    const std::filesystem::path rig = std::getenv("TAPBARS_RIG_DIR");
    const auto bytes = AlsaTestConfig::Samples({sample});
    std::ofstream(rig / "pattern.next", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), 2);
    std::filesystem::rename(rig / "pattern.next", rig / "pattern.raw");
}

// Runs one of script/lib.sh's rig functions.
inline bool Call(const std::string& function) {
    const std::string command =
        "bash -c '. \"" TAPBARS_SOURCE_DIR "/script/lib.sh\" && " + function + "'";
    return std::system(command.c_str()) == 0;
}

inline bool KillServer() {
    return Call("rig_kill");
}
inline bool RelaunchServer() {
    return Call("rig_launch");
}

} // namespace PulseRig

// Skips a test when no rig runs, unless script/test asked for it.
#define REQUIRE_PULSE_RIG()                                                                        \
    do {                                                                                           \
        if (!PulseRig::Running()) {                                                                \
            if (std::getenv("TAPBARS_REQUIRE_PULSE"))                                              \
                FAIL() << "the PulseAudio rig is not running";                                     \
            GTEST_SKIP() << "no PulseAudio rig: run script/test";                                  \
        }                                                                                          \
    } while (false)
