#pragma once

#include "Unit2.h"

#include <cstdint>
#include <exception>
#include <functional>

// The window's start and stop rules, Qt-free, so that the tests drive the
// rules that ship:
// - one worker at a time: "start" while one runs does nothing;
// - "start" while the stopped worker still ends its pass starts a new one
//   once it has ended, unless "stop" or another start comes first;
// - only a failure nobody asked for is reported: a worker ended by "stop"
//   may fail on the capture that "stop" closed, and that is no news. The
//   failure and whether a stop asked for the end are taken as the worker
//   ends, so a "start" or "stop" handled before the owner hears of that end
//   loses no failure.
// Every call is made on the owner's thread; so are the posted calls.
class WorkerControl {
public:
    // Queues a call to run later on the owner's thread, or never once the
    // owner is gone. Called on a worker's thread.
    using TPost = std::function<void(std::function<void()>)>;
    // Hears, on the owner's thread, of a worker's own failure or of a
    // remembered start that the system refused.
    using TReport = std::function<void(std::exception_ptr)>;

    // worker is the one reference to the most recently started worker; it,
    // input and showPosition must outlive this object. Each worker asks for
    // wantedBytes on every read.
    WorkerControl(TThread::Ptr<TMyThread>& worker, TAuInput& input, std::uint32_t wantedBytes,
                  TMyThread::TShowPosition showPosition, TPost post, TReport report);
    ~WorkerControl();

    WorkerControl(const WorkerControl&) = delete;
    WorkerControl& operator=(const WorkerControl&) = delete;

    // "start". Throws EThread when the system cannot create the thread; the
    // worker reference then keeps its earlier value.
    void Start();
    // "stop": sets the worker's stop flag and closes the input, without
    // waiting for the worker.
    void Stop() noexcept;
    // Stops the worker, waits for its pass to end and releases it; what is
    // still queued for it is ignored.
    void Close() noexcept;

    // Workers started so far.
    unsigned Started() const noexcept { return m_serial; }

private:
    void StartWorker();
    void WorkerEnded(unsigned serial, const TThread::TEnd& end);

    TThread::Ptr<TMyThread>& m_worker;
    TAuInput& m_input;
    const std::uint32_t m_wantedBytes;
    const TMyThread::TShowPosition m_showPosition;
    const TPost m_post;
    const TReport m_report;
    unsigned m_serial = 0;       // of the worker m_worker names
    unsigned m_released = 0;     // workers up to this one were released by Close
    bool m_startPending = false; // "start" while the stopped worker ends its pass
};
