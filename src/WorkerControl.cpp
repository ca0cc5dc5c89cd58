// The start and stop rules that the window's handlers call, kept apart from
// Qt so that the core tests and ThreadSanitizer run them as shipped.
#include "WorkerControl.h"

WorkerControl::WorkerControl(TThread::Ptr<TMyThread>& worker, TAuInput& input,
                             std::uint32_t wantedBytes, TMyThread::TShowPosition showPosition,
                             TPost post, TReport report)
    : m_worker(worker)
    , m_input(input)
    , m_wantedBytes(wantedBytes)
    , m_showPosition(std::move(showPosition))
    , m_post(std::move(post))
    , m_report(std::move(report)) {}

WorkerControl::~WorkerControl() {
    Close();
}

void WorkerControl::Start() {
    if (m_worker && !m_worker->Finished()) {
        // One worker at a time, so the running one stays within Stop's reach;
        // a stopped one is only finishing its pass: start when it has.
        if (m_worker->Terminated())
            m_startPending = true;
        return;
    }
    StartWorker();
}

void WorkerControl::Stop() noexcept {
    m_startPending = false;
    if (m_worker)
        m_worker->Terminate();
    m_input.EndReading();
}

void WorkerControl::Close() noexcept {
    m_startPending = false;
    if (!m_worker)
        return;
    m_worker->Terminate();
    m_input.EndReading();
    m_worker->WaitFor();
    m_worker.reset();
    m_released = m_serial;
}

void WorkerControl::StartWorker() {
    // A direct start answers any remembered one.
    m_startPending = false;
    // Each start gets its own answer budget: marked, not locked.
    m_input.NewStart();
    const unsigned serial = m_serial + 1;
    m_worker = TThread::Create<TMyThread>(
        m_input, m_wantedBytes, m_showPosition, [this, serial](const TThread::TEnd& end) {
            m_post([this, serial, end] { WorkerEnded(serial, end); });
        });
    m_serial = serial;
}

void WorkerControl::WorkerEnded(unsigned serial, const TThread::TEnd& end) {
    if (serial <= m_released)
        return; // Close released it: its news goes with it
    // Stop's own EndReading can fail a read: only a failure nobody asked for
    // is news, even when a later start has replaced the worker already.
    if (end.failure && !end.stopped)
        m_report(end.failure);
    if (serial != m_serial || !m_startPending)
        return;
    try {
        StartWorker();
    } catch (...) {
        m_report(std::current_exception());
    }
}
