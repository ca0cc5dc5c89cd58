#pragma once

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

private:
    std::mutex m_lock;
    std::vector<std::function<void()>> m_calls;
};
