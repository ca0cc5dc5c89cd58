// The window's start/stop rules (WorkerControl) step by step, over an input
// the test holds mid-pass and fails on demand, with the owner's queue run by
// hand.
#include "CaptureCalls.h"
#include "FakeBars.h"
#include "PostedCalls.h"
#include "WorkerControl.h"
#include "capture/EAuException.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Reads wait until the test lets them through; BeginReading fails while
// failing is set.
class GatedInput : public TAuInput {
public:
    void BeginReading() override {
        std::lock_guard lock(m_lock);
        if (m_failing)
            throw EAuException("Capture device \"gated\": cannot open for capture: No such device");
    }
    void EndReading() noexcept override {}
    void ReadChunk(std::uint8_t*& buffer, std::uint32_t& bytes) override {
        std::unique_lock lock(m_lock);
        ++m_reading;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        --m_reading;
        buffer = m_block.data();
        bytes = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(m_block.size()));
    }

    void WaitUntilReading() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_reading > 0; });
    }
    void SetOpen(bool open) {
        std::lock_guard lock(m_lock);
        m_open = open;
        m_changed.notify_all();
    }
    void SetFailing(bool failing) {
        std::lock_guard lock(m_lock);
        m_failing = failing;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_failing = false;
    int m_reading = 0;
    std::vector<std::uint8_t> m_block = std::vector<std::uint8_t>(2000, 7);
};

struct Rig {
    GatedInput input;
    FakeBars bars;
    PostedCalls posted;
    TThread::Ptr<TMyThread> worker;
    std::vector<std::string> reported;
    WorkerControl control{
        worker, input, 2000, bars.Show(), posted.Post(), [this](std::exception_ptr failure) {
            reported.push_back(CaptureCalls::MessageOf([&] { std::rethrow_exception(failure); }));
        }};

    ~Rig() {
        input.SetOpen(true);
        control.Close();
    }
};

} // namespace

// Stop, start (remembered: the stopped worker is still in its pass), then a
// start once it has ended but before its end reached the owner: that start
// is direct and answers the remembered one, so its own failure is shown and
// no third worker follows.
TEST(WorkerControl, DirectStartAnswersARememberedOne) {
    Rig rig;
    rig.control.Start();
    rig.input.WaitUntilReading();
    TMyThread* first = rig.worker.get();

    rig.control.Stop();
    rig.control.Start(); // remembered
    EXPECT_EQ(rig.worker.get(), first) << "no second worker beside the first";
    rig.input.SetOpen(true);
    first->WaitFor(); // its end is queued, not yet run

    rig.input.SetFailing(true);
    rig.control.Start(); // direct: the first has finished
    TMyThread* second = rig.worker.get();
    ASSERT_NE(second, first);
    second->WaitFor(); // fails at once
    ASSERT_NE(second->FatalException(), nullptr);

    rig.posted.Run(); // the first's end (out of date), then the second's
    EXPECT_EQ(rig.worker.get(), second) << "a third worker nobody asked for";
    ASSERT_EQ(rig.reported.size(), 1u);
    EXPECT_NE(rig.reported[0].find("\"gated\""), std::string::npos) << rig.reported[0];
    EXPECT_EQ(rig.control.Started(), 2u);
}

// The remembered start itself: it runs once the stopped worker's end arrives,
// and "stop" before that cancels it; a stopped worker's failure is no news.
TEST(WorkerControl, RememberedStartRunsWhenTheStoppedWorkerEndsUnlessStopped) {
    for (bool stopAgain : {false, true}) {
        SCOPED_TRACE(stopAgain ? "stop again" : "no second stop");
        Rig rig;
        rig.control.Start();
        rig.input.WaitUntilReading();
        TMyThread* first = rig.worker.get();
        rig.control.Stop();
        rig.control.Start();
        if (stopAgain)
            rig.control.Stop();
        rig.input.SetFailing(true); // the next pass, if any, fails
        rig.input.SetOpen(true);
        first->WaitFor();
        rig.posted.Run();
        if (stopAgain) {
            EXPECT_EQ(rig.worker.get(), first);
            EXPECT_EQ(rig.control.Started(), 1u);
            EXPECT_TRUE(rig.reported.empty());
        } else {
            ASSERT_NE(rig.worker.get(), first);
            EXPECT_FALSE(rig.worker->Terminated());
            rig.worker->WaitFor();
            rig.posted.Run();
            EXPECT_EQ(rig.reported.size(), 1u) << "the new worker's own failure is shown";
        }
    }
}
