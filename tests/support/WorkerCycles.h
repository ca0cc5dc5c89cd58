#pragma once

#include "Unit2.h"

#include <exception>
#include <functional>
#include <utility>

// Starts and stops workers over one capture input as the window does: one
// worker at a time, and "stop" sets the worker's flag and closes the input
// without waiting. A finished worker's failure goes to the check once, before
// the next start or at Finish.
class WorkerCycles {
public:
    using TCheck = std::function<void(std::exception_ptr)>;

    WorkerCycles(TAuInput& input, TMyThread::TShowPosition show, TCheck check)
        : m_input(input)
        , m_show(std::move(show))
        , m_check(std::move(check)) {}

    // Ignored while a worker still runs.
    void Start() {
        if (m_worker && !m_worker->Finished())
            return;
        Account();
        m_worker = TThread::Create<TMyThread>(m_input, m_show);
        ++m_started;
    }

    void Stop() {
        if (m_worker)
            m_worker->Terminate();
        m_input.EndReading();
    }

    // Stops, waits for the last worker and releases it.
    void Finish() {
        Stop();
        if (m_worker)
            m_worker->WaitFor();
        Account();
        m_worker.reset();
    }

    int Started() const { return m_started; }

private:
    void Account() {
        if (m_worker && m_worker->Finished() && m_worker->FatalException())
            m_check(m_worker->FatalException());
    }

    TAuInput& m_input;
    TMyThread::TShowPosition m_show;
    TCheck m_check;
    TThread::Ptr<TMyThread> m_worker;
    int m_started = 0;
};
