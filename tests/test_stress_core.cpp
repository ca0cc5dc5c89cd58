// Start/stop races on the Qt-free parts: the window's start/stop rules
// (WorkerControl) over the worker's pass loop on a real ALSA capture input,
// clicked at random moments while the workers run.
#include "AlsaTestConfig.h"
#include "CaptureCalls.h"
#include "FakeBars.h"
#include "PostedCalls.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "WorkerControl.h"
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
    PostedCalls posted;
    TThread::Ptr<TMyThread> worker;
    // File capture does not fail by itself, and a failure that "stop" caused
    // is no news: nothing may be reported.
    WorkerControl control(worker, input, input.BlockBytes(), bars.Show(), posted.Post(),
                          [](std::exception_ptr failure) {
                              ADD_FAILURE() << CaptureCalls::MessageOf(
                                  [&] { std::rethrow_exception(failure); });
                          });
    long rssAtCycle100 = 0;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        if (cycle == 100)
            rssAtCycle100 = ProcessProbe::ResidentKiB();
        switch (random() % 5) {
        case 0:
        case 1:
            control.Start();
            break;
        case 2:
            control.Stop();
            break;
        case 3:
            control.Stop();
            control.Stop();
            break;
        case 4: // start while (probably) running
            control.Start();
            control.Start();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        posted.Run(); // as the window's event loop would, between clicks
    }
    control.Close();
    posted.Run();

    EXPECT_TRUE(ProcessProbe::InputClosed(input));
    EXPECT_EQ(ProcessProbe::Threads(), threadsBefore) << "a thread outlived its worker";
    EXPECT_EQ(ProcessProbe::OpenFiles(), filesBefore) << "a capture handle leaked";
    EXPECT_EQ(worker, nullptr);
    EXPECT_GT(control.Started(), 100u);
    const long rssGrowth = ProcessProbe::ResidentKiB() - rssAtCycle100;
    ProcessProbe::Report("rss_growth_kib_cycles_100_to_1000", rssGrowth);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Sanitizers hold freed memory back; without them the run stays flat.
    EXPECT_LT(rssGrowth, 1024) << "memory grows with every start and stop";
#endif
    ProcessProbe::Report("workers_started", control.Started());
}
