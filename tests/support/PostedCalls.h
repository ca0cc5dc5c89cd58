#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The owner's message queue for WorkerControl in the Qt-free tests: workers
// post from their threads, the test runs what is queued when it chooses.
class PostedCalls {
public:
    // For WorkerControl's post; any thread.
    std::function<void(std::function<void()>)> Post() {
        return [this](std::function<void()> call) {
            std::lock_guard lock(m_lock);
            m_calls.push_back(std::move(call));
            m_posted.notify_all();
        };
    }

    // Runs what is queued now, in order; returns how many ran.
    std::size_t Run() {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(m_lock);
            calls.swap(m_calls);
        }
        for (auto& call : calls)
            call();
        return calls.size();
    }

    // Runs what is posted as it comes, until done() holds after a run, for
    // ms at most; whether it held.
    template <class Done> bool RunUntil(Done done, long ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            Run();
            if (done())
                return true;
            std::unique_lock lock(m_lock);
            if (!m_posted.wait_until(lock, until, [this] { return !m_calls.empty(); }))
                return false;
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_posted;
    std::vector<std::function<void()>> m_calls;
};
