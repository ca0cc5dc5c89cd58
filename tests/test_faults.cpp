// Faults on real ALSA parts: devices that fail, and short reads; and a
// sound server's socket that never answers (no server needed).
#include "AlsaTestConfig.h"
#include "CaptureCalls.h"
#include "FakeBars.h"
#include "LoadRoom.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "SilentServer.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"
#include "capture/TPulseCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using CaptureCalls::Configure;
using CaptureCalls::MessageOf;
using CaptureCalls::RunPass;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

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

// "stop" ends a read that waits on a server for its sound, wherever it lands
// in the read's loop: right after one of the read's looks at ended(), above
// all the last look before it sleeps in poll, the wake-up is not lost. The
// look that "stop" follows is each row; EndReading's part is done by a
// thread the look itself starts and joins, as a scheduler would run it.
TEST(Faults, WakeUpEndsAWaitingReadWhereverItLands) {
    SilentServer server;
    ASSERT_TRUE(server.Up());
    setenv("PULSE_SERVER", server.Server().c_str(), 1);
    for (int look = 1; look <= 6; ++look) {
        SCOPED_TRACE(look);
        TPulseCapture capture;
        ASSERT_TRUE(capture.Connect(milliseconds(20), milliseconds(10000)))
            << "a silent server taken for none";
        capture.Open("default", {8000, 16, 1, 65536});
        std::atomic<int> ends{0};
        int looks = 0;
        const auto ended = [&] {
            const bool seen = ends > 0;
            if (++looks == look)
                std::thread([&] {
                    ++ends;
                    capture.Wake();
                }).join();
            return seen;
        };
        const Clock::time_point began = Clock::now();
        capture.WaitFor(2, ended);
        EXPECT_LE(Clock::now() - began, milliseconds(200) + LoadRoom) << "the wake-up was lost";
        EXPECT_GT(looks, look) << "returned before looking again";
        capture.Close();
    }
    // No bytes to wait on: no wait, whatever the server does.
    TPulseCapture capture;
    ASSERT_TRUE(capture.Connect(milliseconds(20), milliseconds(10000)));
    capture.Open("default", {8000, 16, 1, 65536});
    const Clock::time_point began = Clock::now();
    capture.WaitFor(0, [] { return false; });
    EXPECT_LE(Clock::now() - began, LoadRoom) << "waited for no bytes";
}

// A hung server whose listen queue is full refuses a dial as no socket
// does: it is still the server, and does not answer, whatever ALSA's
// "default" (here a file) could record.
TEST(Faults, HungServerIsNoAnswerNeverAlsaEvenWithItsQueueFull) {
    constexpr std::int16_t FileSample = 0x5A5A;
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "queue full" : "queue with room");
        AlsaTestConfig config;
        config.UseFileCapture(Samples::Bytes(std::vector<std::int16_t>(65536, FileSample)));
        SilentServer server(1);
        ASSERT_TRUE(server.Up());
        ASSERT_TRUE(!full || server.Fill());
        setenv("PULSE_SERVER", server.Server().c_str(), 1);
        TDXAudioIn input;
        Configure(input, 65536, 200);
        input.NewStart();
        std::string message = "(nothing thrown)";
        const Clock::time_point began = Clock::now();
        while (message == "(nothing thrown)" && Clock::now() - began < std::chrono::seconds(10)) {
            message = MessageOf([&] {
                const auto block = RunPass(input);
                EXPECT_TRUE(block.empty()) << "recorded through ALSA: " << block.size() << " bytes";
            });
        }
        EXPECT_NE(message.find("NoAnswer"), std::string::npos) << message;
        EXPECT_NE(message.find(server.Path()), std::string::npos) << message;
        input.EndReading();
    }
}

// Closing the input again and again on the ALSA route (no server, as on a
// machine without one) writes nothing anywhere: a day of passes and more.
TEST(Faults, EndReadingOnTheAlsaRouteWritesNothing) {
    AlsaTestConfig config;
    config.UseFileCapture(Samples::Bytes(std::vector<std::int16_t>(4096, 0x1234)));
    setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
    TDXAudioIn input;
    Configure(input, 1024, 1);
    ASSERT_FALSE(RunPass(input).empty()) << "ALSA's file did not record";
    char path[] = "/tmp/tapbars-stderr.XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    for (int i = 0; i < 70000; ++i)
        input.EndReading();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    const off_t written = lseek(file, 0, SEEK_END);
    close(file);
    std::ifstream text(path);
    const std::string first((std::istreambuf_iterator<char>(text)), {});
    unlink(path);
    EXPECT_EQ(written, 0) << first.substr(0, 200);
}
