#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A thread object whose body runs at once on a thread of its own. Another
// thread may ask it to stop (Terminate); the body polls Terminated(). An
// exception leaving the body is kept, and the thread is marked finished.
class TThread {
public:
    // How the body ended, taken on the thread as it ended: a Terminate that
    // comes later changes neither.
    struct TEnd {
        std::exception_ptr failure; // null when the body returned
        bool stopped = false;       // the stop flag was set when it ended
    };
    // Called on the thread itself once it is Finished(): it must only hand
    // the news to its owner's thread (post, queue), never touch what that
    // thread owns.
    using TNotify = std::function<void(const TEnd& end)>;

    virtual ~TThread();

    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Releasing a thread object stops its body and waits for it first: the
    // body must never outlive the derived part of the object.
    struct Release {
        void operator()(TThread* thread) const noexcept;
    };
    template <class T> using Ptr = std::unique_ptr<T, Release>;

    // Constructs T and starts its body. Throws EThread with "Thread creation
    // error: <system text>" when the system cannot create the thread.
    template <class T, class... Args> static Ptr<T> Create(Args&&... args) {
        Ptr<T> thread(new T(std::forward<Args>(args)...));
        thread->Start();
        return thread;
    }

    void Terminate() noexcept { m_terminated.store(true, std::memory_order_release); }
    bool Terminated() const noexcept { return m_terminated.load(std::memory_order_acquire); }

    // True once the body has returned or thrown.
    bool Finished() const noexcept { return m_finished.load(std::memory_order_acquire); }

    // The exception that ended the body, or null; meaningful once Finished().
    std::exception_ptr FatalException() const noexcept;

    // Blocks until the body has ended. Call from the owning thread only.
    void WaitFor();

protected:
    explicit TThread(TNotify onTerminate = {})
        : m_onTerminate(std::move(onTerminate)) {}
    virtual void Execute() = 0;
    // Runs on the thread after the end was taken, however the body ended,
    // before Finished() is published: releases what the body held, so that
    // a release that waits cannot change how the end is told.
    virtual void Finish() noexcept {}

private:
    void Start();
    void Run() noexcept;

    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_finished{false};
    const TNotify m_onTerminate;
    std::exception_ptr m_fatalException; // written before m_finished is published
    std::mutex m_joinMutex;
    std::thread m_thread;
};
