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

// Open between BeginReading and EndReading, as the real input is: a read
// fails once EndReading has closed it, and BeginReading opens nothing for a
// reader whose stop flag is set. Reads wait until the test lets them
// through; BeginReading fails while failing is set; a held EndReading waits,
// having closed the input, until the test lets it go.
class GatedInput : public TAuInput {
public:
    bool BeginReading(const TStopped& stopped) override {
        std::lock_guard lock(m_lock);
        if (stopped())
            return false;
        if (m_failing)
            throw EAuException(TAuError::DeviceOpen,
                               {.device = "gated", .system = "No such device"});
        m_isOpen = true;
        ++m_opens;
        return true;
    }
    void EndReading() noexcept override {
        std::unique_lock lock(m_lock);
        m_isOpen = false;
        if (m_holdNextEnd) {
            m_holdNextEnd = false;
            m_endHeld = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_endHeld; });
        }
    }
    void ReadChunk(std::uint8_t*& buffer, std::uint32_t& bytes) override {
        std::unique_lock lock(m_lock);
        ++m_reading;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_readsLetThrough; });
        --m_reading;
        if (!m_isOpen)
            throw EAuException(TAuError::NotReading, {});
        buffer = m_block.data();
        bytes = std::min<std::uint32_t>(bytes, static_cast<std::uint32_t>(m_block.size()));
    }

    void WaitUntilReading() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_reading > 0; });
    }
    void LetReadsThrough() {
        std::lock_guard lock(m_lock);
        m_readsLetThrough = true;
        m_changed.notify_all();
    }
    void SetFailing(bool failing) {
        std::lock_guard lock(m_lock);
        m_failing = failing;
    }
    // The next EndReading, once it has closed the input, waits for LetEndGo.
    void HoldNextEnd() {
        std::lock_guard lock(m_lock);
        m_holdNextEnd = true;
    }
    void WaitUntilEndHeld() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_endHeld; });
    }
    void LetEndGo() {
        std::lock_guard lock(m_lock);
        m_endHeld = false;
        m_changed.notify_all();
    }
    int Opens() {
        std::lock_guard lock(m_lock);
        return m_opens;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_readsLetThrough = false;
    bool m_failing = false;
    bool m_isOpen = false;
    bool m_holdNextEnd = false;
    bool m_endHeld = false;
    int m_reading = 0;
    int m_opens = 0;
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
        input.LetReadsThrough();
        input.LetEndGo();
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
    rig.input.LetReadsThrough();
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
        rig.input.LetReadsThrough();
        first->WaitFor();
        ASSERT_NE(first->FatalException(), nullptr) << "its read fails on the input stop closed";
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
            ASSERT_EQ(rig.reported.size(), 1u) << "the new worker's own failure is shown";
            EXPECT_NE(rig.reported[0].find("\"gated\""), std::string::npos) << rig.reported[0];
        }
    }
}

// A worker that failed by itself, then "start" or "stop" before its end
// reached the owner: its failure is still shown, once. The start in between
// is direct (the worker has finished) and runs a new worker.
TEST(WorkerControl, OwnFailureIsShownWhenStartOrStopComesBeforeItsEndArrives) {
    for (bool start : {true, false}) {
        SCOPED_TRACE(start ? "then start" : "then stop");
        Rig rig;
        rig.input.SetFailing(true);
        rig.control.Start();
        TMyThread* first = rig.worker.get();
        first->WaitFor(); // its end is queued, not yet run
        ASSERT_NE(first->FatalException(), nullptr);
        rig.input.SetFailing(false);

        if (start)
            rig.control.Start();
        else
            rig.control.Stop();
        rig.posted.Run();
        ASSERT_EQ(rig.reported.size(), 1u);
        EXPECT_NE(rig.reported[0].find("\"gated\""), std::string::npos) << rig.reported[0];
        EXPECT_EQ(rig.control.Started(), start ? 2u : 1u);
    }
}

// "stop" after the worker's stop-flag check and before its BeginReading
// (here: while its pass-opening EndReading is held): the worker opens the
// input no more once "stop" has returned, and ends quietly.
TEST(WorkerControl, StopBetweenTheWorkersCheckAndItsOpenLeavesTheInputClosed) {
    Rig rig;
    rig.input.HoldNextEnd();
    rig.control.Start();
    rig.input.WaitUntilEndHeld();
    rig.control.Stop();
    rig.input.LetEndGo();
    rig.input.LetReadsThrough(); // a pass that opened anyway runs to its end
    rig.worker->WaitFor();

    EXPECT_EQ(rig.input.Opens(), 0) << "the input was opened after stop returned";
    EXPECT_EQ(rig.worker->FatalException(), nullptr);
    rig.posted.Run();
    EXPECT_TRUE(rig.reported.empty());
}
