// Faults on real ALSA parts: devices that fail, and short reads.
#include "AlsaTestConfig.h"
#include "CaptureCalls.h"
#include "FakeBars.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using CaptureCalls::Configure;

TEST(Faults, DeviceThatFailsLeavesNothingOpen) {
    struct Case {
        const char* config;
        const char* message;
    };
    const Case cases[] = {
        {"pcm.!default { type hw card 29 }\n", "DeviceOpen"},
        // Two bound channels and nothing to convert: mono is refused.
        {"pcm.nullpcm { type null }\n"
         "pcm.!default { type multi slaves.a { pcm \"nullpcm\" channels 2 }\n"
         "  bindings.0 { slave a channel 0 } bindings.1 { slave a channel 1 } }\n",
         "DeviceSetup"},
    };
    for (const Case& c : cases) {
        AlsaTestConfig config;
        // Through Use: with a sound server running, "default" would be its.
        config.Use(c.config);
        TDXAudioIn input;
        Configure(input, 65536, 1);
        const int files = ProcessProbe::OpenFiles();
        for (int attempt = 0; attempt < 20; ++attempt) {
            input.EndReading();
            try {
                input.BeginReading();
                ADD_FAILURE() << "opened " << c.config;
            } catch (const EAuException& e) {
                EXPECT_NE(std::string(e.what()).find("\"default\""), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
        }
        input.EndReading();
        EXPECT_EQ(ProcessProbe::OpenFiles(), files) << c.config;
    }
}

TEST(Faults, ShortReadLeavesTheFarBarsAsTheyWere) {
    // A block buffer of 600 frames: every read returns at most 1200 bytes.
    std::vector<std::int16_t> samples(4096);
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<std::int16_t>(k + 1);
    AlsaTestConfig config;
    config.UseFileCapture(Samples::Bytes(samples));
    TDXAudioIn input;
    Configure(input, 600, 5);

    FakeBars bars;
    input.BeginReading();
    std::uint8_t* block = nullptr;
    std::uint32_t bytes = input.BlockBytes();
    input.ReadChunk(block, bytes);
    ASSERT_EQ(bytes, 1200u);
    TMyThread::ApplyTaps(block, static_cast<std::int32_t>(bytes), bars.Show());
    input.EndReading();
    for (std::size_t i = 0; i < 9; ++i) {
        const auto tap = static_cast<std::size_t>(TMyThread::Taps[i].offset);
        // Sample k holds k + 1: its low byte sits at offset 2k.
        EXPECT_EQ(bars.position[i],
                  i < 6 ? static_cast<double>((tap / 2 + 1) & 0xFF) : FakeBars::Untouched)
            << "bar " << i + 1;
    }
}

TEST(Faults, AlsaOverrunIsReportedRecoveredAndCaptureGoesOn) {
    // support/XrunPlugin.cpp: samples count up from 0 at each start; an
    // overrun whenever the trigger file appears.
    AlsaTestConfig config;
    const auto trigger = config.Dir() / "xrun";
    config.Use("pcm_type.tapxrun { lib \"" TAPBARS_XRUN_PLUGIN "\" }\n"
               "pcm.!default { type tapxrun trigger \"" +
               trigger.string() + "\" }\n");
    TDXAudioIn input;
    Configure(input, 65536, 50);
    int overruns = 0;
    input.OnOverrun = [&overruns] { ++overruns; };

    // Every block: consecutive samples, as the plugin counts.
    auto read = [&input] {
        std::uint8_t* block = nullptr;
        std::uint32_t bytes = input.BlockBytes();
        input.ReadChunk(block, bytes);
        std::vector<std::uint16_t> samples(bytes / 2);
        if (!samples.empty())
            std::memcpy(samples.data(), block, samples.size() * 2);
        for (std::size_t i = 1; i < samples.size(); ++i)
            EXPECT_EQ(samples[i], static_cast<std::uint16_t>(samples[i - 1] + 1)) << "sample " << i;
        return samples;
    };

    input.BeginReading();
    const auto before = read();
    ASSERT_GT(before.size(), 0u);
    EXPECT_EQ(before.front(), 0u);
    EXPECT_EQ(overruns, 0);

    std::ofstream{trigger};
    read();
    EXPECT_EQ(overruns, 1) << "the overrun was not reported";
    EXPECT_FALSE(std::filesystem::exists(trigger)) << "the capture never looked";

    // Restarted: counting from 0 again, and going on.
    std::vector<std::uint16_t> after;
    for (int i = 0; i < 3 && after.empty(); ++i)
        after = read();
    ASSERT_GT(after.size(), 0u) << "capture stopped after the overrun";
    EXPECT_LT(after.front(), before.size() * 2) << "not restarted";
    EXPECT_EQ(overruns, 1);
    input.EndReading();
}
