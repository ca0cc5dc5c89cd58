// The capture input through ALSA's default PCM to a real PulseAudio server
// with a null sink (PulseRig.h), fed with known samples.
#include "Samples.h"
#include "ServerRig.h"
#include "capture/TDXAudioIn.h"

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

class CapturePulse : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_SERVER_RIG();
        m_input.InSampleRate = 8000;
        m_input.InBitsPerSample = 16;
        m_input.InChannels = 1;
        m_input.FramesInBuffer = 65536;
        m_input.PollingInterval = 200;
    }

    struct Pass {
        std::vector<std::uint8_t> block;
    };

    Pass RunPass() {
        m_input.EndReading();
        m_input.BeginReading();
        std::uint8_t* buffer = nullptr;
        std::uint32_t bytes = 2 * 65536;
        m_input.ReadChunk(buffer, bytes);
        return {std::vector<std::uint8_t>(buffer, buffer + bytes)};
    }

    static bool AllSamplesAre(const Pass& pass, std::int16_t sample) {
        const auto expected = Samples::Bytes({sample});
        if (pass.block.size() < 2)
            return false;
        for (std::size_t i = 0; i + 1 < pass.block.size(); i += 2) {
            if (pass.block[i] != expected[0] || pass.block[i + 1] != expected[1])
                return false;
        }
        return true;
    }

    TDXAudioIn m_input;
};

} // namespace

TEST_F(CapturePulse, EachPassCapturesAboutOnePollingIntervalOfExactSamples) {
    ASSERT_EQ(m_input.Devices().front(), "default");
    for (std::int16_t sample :
         {std::int16_t{0x1234}, std::int16_t{-1}, std::int16_t{256}, std::int16_t{0}}) {
        ServerRig::Play(sample);
        // The switch reaches the sink within a few passes.
        bool seen = false;
        for (int attempt = 0; attempt < 25 && !seen; ++attempt) {
            const Pass pass = RunPass();
            if (AllSamplesAre(pass, sample)) {
                seen = true;
                // 200 ms at 8000 frames per second: about 1600 frames.
                EXPECT_GE(pass.block.size(), 2u * 1200) << "sample " << sample;
                EXPECT_LE(pass.block.size(), 2u * 2400) << "sample " << sample;
            }
        }
        EXPECT_TRUE(seen) << "never captured a block of sample " << sample;
    }
    m_input.EndReading();
}

TEST_F(CapturePulse, EndReadingClosesTheServersCaptureStream) {
    ServerRig::Play(0x0101);
    m_input.BeginReading();
    EXPECT_NE(ServerRig::CaptureStreams(), "");
    m_input.EndReading();
    std::string open;
    for (int i = 0; i < 20; ++i) {
        open = ServerRig::CaptureStreams();
        if (open.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(open, "") << "capture stream still open a second after EndReading";
}

TEST(CapturePulseFaults, OverrunIsBoundedByTheBlockAndCaptureGoesOn) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x0505);
    // A 32 ms ring polled every 200 ms overflows on every pass.
    TDXAudioIn input;
    input.InSampleRate = 8000;
    input.InBitsPerSample = 16;
    input.InChannels = 1;
    input.FramesInBuffer = 256;
    input.PollingInterval = 200;
    int overruns = 0;
    input.OnOverrun = [&overruns] { ++overruns; };
    std::uint32_t largest = 0;
    for (int pass = 0; pass < 10; ++pass) {
        input.EndReading();
        input.BeginReading();
        std::uint8_t* block = nullptr;
        std::uint32_t bytes = 0xFFFFFFFFu;
        input.ReadChunk(block, bytes);
        EXPECT_LE(bytes, 2u * 256);
        largest = std::max(largest, bytes);
    }
    input.EndReading();
    std::printf("figure overruns_reported = %d\n", overruns);
    std::printf("figure largest_read = %u\n", largest);
}
