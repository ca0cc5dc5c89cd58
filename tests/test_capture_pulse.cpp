// The capture input through ALSA's default PCM to a real PulseAudio server:
// script/test starts one with a null sink, fed by a steady playback stream
// whose signal a test switches by rewriting $TAPBARS_RIG_DIR/pattern.raw.
#include "AlsaTestConfig.h"
#include "platform/TDXAudioIn.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// Play changes what the sink carries, RunPass captures one block and AllSamplesAre judges it. Play
// does not wait for its sample to arrive, so a test that needs it must repeat passes until a block
// matches.
class CapturePulse : public ::testing::Test {
protected:
    void SetUp() override {
        const char* rig = std::getenv("TAPBARS_RIG_DIR");
        if (!rig || !std::getenv("PULSE_SERVER")) {
            // With this variable set a missing rig fails instead of skipping, so a run that
            // depends on the rig cannot pass without it.
            if (std::getenv("TAPBARS_REQUIRE_PULSE"))
                FAIL() << "the PulseAudio rig is not running";
            GTEST_SKIP() << "no PulseAudio rig: run script/test";
        }
        m_rig = rig;
        m_input.InSampleRate = 8000;
        m_input.InBitsPerSample = 16;
        m_input.InChannels = 1;
        m_input.FramesInBuffer = 65536;
        m_input.PollingInterval = 200;
    }

    // Plays a constant sample from now on.
    void Play(std::int16_t sample) {
        const auto bytes = AlsaTestConfig::Samples({sample});
        const auto next = m_rig / "pattern.next";
        // The temporary stream closes at the end of this statement, so both bytes are in the file
        // before the rename. Renaming within one folder replaces the pattern in one step, and a
        // reader never meets a half-written one.
        std::ofstream(next, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 2);
        std::filesystem::rename(next, m_rig / "pattern.raw");
    }

    struct Pass {
        std::vector<std::uint8_t> block;
    };

    Pass RunPass() {
        // Ends the previous pass's capture. The one begun below stays open on return, so a test
        // calls EndReading itself after its last pass.
        m_input.EndReading();
        m_input.BeginReading();
        std::uint8_t* buffer = nullptr;
        // Goes in as the room for 65536 frames of 2 bytes and is then used as the length of the
        // block received.
        std::uint32_t bytes = 2 * 65536;
        m_input.ReadChunk(buffer, bytes);
        return {std::vector<std::uint8_t>(buffer, buffer + bytes)};
    }

    static bool AllSamplesAre(const Pass& pass, std::int16_t sample) {
        const auto expected = AlsaTestConfig::Samples({sample});
        // Without this an empty block would match every sample, as the loop would compare nothing.
        if (pass.block.size() < 2)
            return false;
        for (std::size_t i = 0; i + 1 < pass.block.size(); i += 2) {
            if (pass.block[i] != expected[0] || pass.block[i + 1] != expected[1])
                return false;
        }
        return true;
    }

    std::filesystem::path m_rig;
    TDXAudioIn m_input;
};

std::string Shell(const char* command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    std::string out;
    std::array<char, 256> chunk{};
    while (pipe && fgets(chunk.data(), chunk.size(), pipe.get()))
        out += chunk.data();
    return out;
}

} // namespace

TEST_F(CapturePulse, EachPassCapturesAboutOnePollingIntervalOfExactSamples) {
    ASSERT_EQ(m_input.Devices().front(), "default");
    for (std::int16_t sample :
         {std::int16_t{0x1234}, std::int16_t{-1}, std::int16_t{256}, std::int16_t{0}}) {
        Play(sample);
        // The switch reaches the sink within a few passes.
        bool seen = false;
        // A block that mixes the old and new samples does not match and costs one more pass; 25
        // passes of 200 ms allow about 5 s.
        for (int attempt = 0; attempt < 25 && !seen; ++attempt) {
            const Pass pass = RunPass();
            if (AllSamplesAre(pass, sample)) {
                seen = true;
                // 200 ms at 8000 frames per second: about 1600 frames.
                EXPECT_GE(pass.block.size(), 2u * 1200) << "sample " << sample;
                // The bounds of 1200 and 2400 frames stand for 150 and 300 ms of sound.
                EXPECT_LE(pass.block.size(), 2u * 2400) << "sample " << sample;
            }
        }
        EXPECT_TRUE(seen) << "never captured a block of sample " << sample;
    }
    m_input.EndReading();
}

TEST_F(CapturePulse, EndReadingClosesTheServersCaptureStream) {
    Play(0x0101);
    m_input.BeginReading();
    // Shows that the listing does report an open capture, so that an empty one further down means
    // it closed.
    EXPECT_NE(Shell("pactl list short source-outputs"), "");
    m_input.EndReading();
    std::string open;
    // The server may drop the stream a little after EndReading returns: 20 looks, 50 ms apart.
    for (int i = 0; i < 20; ++i) {
        open = Shell("pactl list short source-outputs");
        if (open.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(open, "") << "capture stream still open a second after EndReading";
}
