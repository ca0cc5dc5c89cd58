// The thread class on std::thread, for the worker and the tests.
#include "TThread.h"

#include "EThread.h"

#include <string>
#include <system_error>

TThread::~TThread() {
    // Release has joined already; this guards an object deleted directly.
    WaitFor();
}

void TThread::Release::operator()(TThread* thread) const noexcept {
    thread->Terminate();
    thread->WaitFor();
    delete thread;
}

void TThread::Start() {
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        throw EThread("Thread creation error: " + e.code().message());
    }
}

void TThread::Run() noexcept {
    TEnd end;
    try {
        Execute();
    } catch (...) {
        end.failure = std::current_exception();
    }
    // As the body ends, before Finish: a Terminate that comes while Finish
    // waits does not count as asking for this end.
    end.stopped = Terminated();
    Finish();
    m_fatalException = end.failure;
    m_finished.store(true, std::memory_order_release);
    if (m_onTerminate)
        m_onTerminate(end);
}

std::exception_ptr TThread::FatalException() const noexcept {
    return Finished() ? m_fatalException : nullptr;
}

void TThread::WaitFor() {
    std::lock_guard lock(m_joinMutex);
    if (m_thread.joinable())
        m_thread.join();
}
