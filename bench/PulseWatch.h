// What the watchers on the server (bench_restart_watch, bench_source_watch)
// share: the wall clock the scripts compare with, and their loop's turns.
#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>

namespace PulseWatch {

// Milliseconds since the epoch, to set against the calling script's clock.
inline double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// One turn of the loop, waiting at most timeoutMs for something to happen.
inline bool Iterate(pa_mainloop* loop, int timeoutMs) {
    return pa_mainloop_prepare(loop, timeoutMs * 1000) >= 0 && pa_mainloop_poll(loop) >= 0 &&
           pa_mainloop_dispatch(loop) >= 0;
}

// Runs the loop until op is done; false when the connection broke.
inline bool Finish(pa_mainloop* loop, pa_context* context, pa_operation* op) {
    if (!op)
        return false;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING &&
           pa_context_get_state(context) == PA_CONTEXT_READY)
        Iterate(loop, 5);
    pa_operation_unref(op);
    return pa_context_get_state(context) == PA_CONTEXT_READY;
}

} // namespace PulseWatch
