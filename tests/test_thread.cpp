// The thread class: body starts at once, stop flag, kept exception, waiting.
#include "EThread.h"
#include "ProcessProbe.h"
#include "TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Runs until told to stop, so a test decides when it ends. The pass counter is atomic because the
// test polls it from its own thread to learn that the body is running.
class Spinner : public TThread {
public:
    std::atomic<int> passes{0};

protected:
    void Execute() override {
        while (!Terminated()) {
            ++passes;
            std::this_thread::yield();
        }
    }
};

// Fails at once without being asked to stop. The callback is optional, for tests that only look at
// the kept exception.
class Thrower : public TThread {
public:
    explicit Thrower(TNotify onTerminate = {})
        : TThread(std::move(onTerminate)) {}

protected:
    void Execute() override { throw std::runtime_error("capture failed"); }
};

} // namespace

TEST(Thread, BodyRunsAtOnceUntilTerminated) {
    auto thread = TThread::Create<Spinner>();
    // No start call is made: Create alone must get the body running. A body that never starts
    // hangs the test here.
    while (thread->passes == 0)
        std::this_thread::yield();
    EXPECT_FALSE(thread->Finished());
    thread->Terminate();
    EXPECT_TRUE(thread->Terminated());
    thread->WaitFor();
    EXPECT_TRUE(thread->Finished());
    EXPECT_EQ(thread->FatalException(), nullptr);
    thread->WaitFor(); // a second wait returns at once
}

TEST(Thread, ExceptionLeavingTheBodyIsKeptAndTheThreadFinishes) {
    auto thread = TThread::Create<Thrower>();
    thread->WaitFor();
    EXPECT_TRUE(thread->Finished());
    ASSERT_NE(thread->FatalException(), nullptr);
    try {
        std::rethrow_exception(thread->FatalException());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "capture failed");
    }
}

TEST(Thread, DestroyingARunningThreadStopsAndJoinsIt) {
    auto thread = TThread::Create<Spinner>();
    // Spinner does not end by itself, so the stop flag must be set before the join, and the join
    // must finish before passes is destroyed, since Execute still uses it.
    thread.reset(); // must not hang or leave the body running on freed memory
}

TEST(Thread, CreationFailureCarriesTheSystemsText) {
    std::string message;
    {
        ProcessProbe::RefuseNewThreads refuse;
        try {
            // If a thread were created after all, message would stay empty and the check below
            // would fail.
            TThread::Create<Spinner>();
        } catch (const EThread& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "Thread creation error: Resource temporarily unavailable");
}

TEST(Thread, OnTerminateRunsOnceOnTheThreadItselfAfterItFinished) {
    std::atomic<int> calls{0};
    std::atomic<bool> sawFinished{false};
    std::atomic<bool> onOwnThread{false};
    std::atomic<TThread*> self{nullptr};
    TThread::TEnd handed;
    std::thread::id owner = std::this_thread::get_id();
    auto thread = TThread::Create<Thrower>([&](const TThread::TEnd& end) {
        // Thrower may end before Create has returned, so the callback waits until the pointer is
        // stored below. Calling WaitFor before storing it would deadlock.
        while (!self)
            std::this_thread::yield();
        ++calls;
        sawFinished = self.load()->Finished() && self.load()->FatalException() != nullptr;
        onOwnThread = std::this_thread::get_id() != owner;
        // A plain write is enough because handed is read only after WaitFor, which has to cover
        // the callback as well as the body.
        handed = end;
    });
    self = thread.get();
    thread->WaitFor();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawFinished) << "the owner sees the end and the exception when it hears of it";
    EXPECT_TRUE(onOwnThread);
    EXPECT_EQ(handed.failure, thread->FatalException());
    EXPECT_FALSE(handed.stopped);
}

namespace {

// Ends with its stop flag set, either way: returning or throwing.
class StoppedThrower : public TThread {
public:
    explicit StoppedThrower(TNotify onTerminate)
        : TThread(std::move(onTerminate)) {}

protected:
    void Execute() override {
        // Throwing only after the flag is seen makes the end both a failure and a stopped one,
        // whichever thread gets ahead.
        while (!Terminated())
            std::this_thread::yield();
        throw std::runtime_error("input closed by stop");
    }
};

} // namespace

// What the body ended with is handed over as it was then: a Terminate made
// after the end does not turn a failure into a stopped one.
TEST(Thread, OnTerminateIsHandedHowTheBodyEnded) {
    TThread::TEnd failed;
    auto thrower = TThread::Create<Thrower>([&](const TThread::TEnd& end) { failed = end; });
    thrower->WaitFor();
    // Too late to count: the end was already copied into failed, with stopped false.
    thrower->Terminate();
    EXPECT_NE(failed.failure, nullptr);
    EXPECT_FALSE(failed.stopped) << "nobody asked it to stop before it ended";

    TThread::TEnd stopped;
    auto stoppedThrower =
        TThread::Create<StoppedThrower>([&](const TThread::TEnd& end) { stopped = end; });
    stoppedThrower->Terminate();
    stoppedThrower->WaitFor();
    EXPECT_NE(stopped.failure, nullptr);
    EXPECT_TRUE(stopped.stopped);
}
