// Start/stop races on the Qt-free parts: the worker's pass loop on a real
// ALSA capture input, stopped from another thread at random moments.
#include "AlsaTestConfig.h"
#include "FakeBars.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "WorkerCycles.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

TEST(StressCore, ThousandRandomStartStopCycles) {
    std::vector<std::int16_t> samples(4096);
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<std::int16_t>(k);
    AlsaTestConfig config;
    config.UseFileCapture(Samples::Bytes(samples));
    TDXAudioIn input;
    input.FramesInBuffer = 1024;
    input.PollingInterval = 2;
    HandoffBars bars;

    // Sanitizer runtimes start a helper thread with the first thread.
    std::thread([] {}).join();
    const int threadsBefore = ProcessProbe::Threads();
    const int filesBefore = ProcessProbe::OpenFiles();
    std::mt19937 random(20261215);
    int endedByFailure = 0;
    WorkerCycles cycles(input, bars.Show(), [&](std::exception_ptr failure) {
        // The one failure a stop may cause: the read finds the capture
        // closed between this pass's BeginReading and ReadChunk.
        ++endedByFailure;
        EXPECT_THROW(std::rethrow_exception(failure), EAuException);
    });
    long rssAtCycle100 = 0;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        if (cycle == 100)
            rssAtCycle100 = ProcessProbe::ResidentKiB();
        switch (random() % 4) {
        case 0:
        case 1:
            cycles.Start();
            break;
        case 2:
            cycles.Stop();
            break;
        case 3:
            cycles.Stop();
            cycles.Stop();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    }
    cycles.Finish();

    EXPECT_TRUE(ProcessProbe::InputClosed(input));
    EXPECT_EQ(ProcessProbe::Threads(), threadsBefore) << "a thread outlived its worker";
    EXPECT_EQ(ProcessProbe::OpenFiles(), filesBefore) << "a capture handle leaked";
    EXPECT_GT(cycles.Started(), 100);
    const long rssGrowth = ProcessProbe::ResidentKiB() - rssAtCycle100;
    ProcessProbe::Report("rss_growth_kib_cycles_100_to_1000", rssGrowth);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Sanitizers hold freed memory back; without them the run stays flat.
    EXPECT_LT(rssGrowth, 1024) << "memory grows with every start and stop";
#endif
    ProcessProbe::Report("workers_started", cycles.Started());
    ProcessProbe::Report("workers_ended_by_failure", endedByFailure);
}
