// Watches a sound server come back after a restart, from outside tapbars:
// dials the PulseAudio-protocol server (as PULSE_SERVER names it) every 5 ms
// until one connection is answered, then asks it every 5 ms for SOURCE and
// for its record streams, until one whose application.name is "tapbars"
// records from SOURCE. Each time is that of the answer that first showed it,
// so it is late by at most one poll (printed as max_poll_ms).
//
// Once its first dial has found no server, it says "dialling" on stderr: a
// caller brings the server back after that, so that its return is timed.
//
// Usage: bench_restart_watch SOURCE LIMIT_MS
// Prints: up_ms=... (the server answered a dial) source_ms=... (SOURCE was
// there) stream_ms=... (a tapbars stream, on any source) on_source_ms=...
// (a tapbars stream on SOURCE) max_poll_ms=... dials=N. Times are the wall
// clock in ms since the epoch, to set against the caller's own; -1 when not
// seen within LIMIT_MS. Exits 1 when the server never answered.
#include "PulseWatch.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using PulseWatch::Finish;
using PulseWatch::Iterate;
using PulseWatch::WallMs;

constexpr auto Period = std::chrono::milliseconds(5);

pa_mainloop* Loop = nullptr;

// A connection the server answered, or null once the deadline passed.
pa_context* Dial(double deadline, int& dials) {
    while (WallMs() < deadline) {
        ++dials;
        pa_context* context = pa_context_new(pa_mainloop_get_api(Loop), "bench_restart_watch");
        if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            pa_context_state_t state;
            while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY &&
                   PA_CONTEXT_IS_GOOD(state) && WallMs() < deadline)
                Iterate(Loop, 5);
            if (state == PA_CONTEXT_READY)
                return context;
            pa_context_disconnect(context);
        }
        if (context)
            pa_context_unref(context);
        if (dials == 1) { // the caller may bring the server back now
            std::fprintf(stderr, "bench_restart_watch: dialling\n");
            std::fflush(stderr);
        }
        std::this_thread::sleep_for(Period);
    }
    return nullptr;
}

struct Seen {
    std::uint32_t source = PA_INVALID_INDEX; // SOURCE's index, once there
    bool stream = false;
    bool onSource = false;
};

void OnSource(pa_context*, const pa_source_info* info, int eol, void* data) {
    if (eol == 0 && info)
        static_cast<Seen*>(data)->source = info->index;
}

void OnOutput(pa_context*, const pa_source_output_info* info, int eol, void* data) {
    if (eol != 0 || !info)
        return;
    const char* name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
    if (!name || std::strcmp(name, "tapbars") != 0)
        return;
    auto& seen = *static_cast<Seen*>(data);
    seen.stream = true;
    seen.onSource =
        seen.onSource || (info->source == seen.source && seen.source != PA_INVALID_INDEX);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_restart_watch SOURCE LIMIT_MS\n");
        return 2;
    }
    const char* sourceName = argv[1];
    const double deadline = WallMs() + std::atof(argv[2]);
    Loop = pa_mainloop_new();
    int dials = 0;
    pa_context* context = Dial(deadline, dials);
    if (!context) {
        std::printf("up_ms=-1 source_ms=-1 stream_ms=-1 on_source_ms=-1 max_poll_ms=0 dials=%d\n",
                    dials);
        return 1;
    }
    const double up = WallMs();
    double sourceAt = -1, streamAt = -1, onSourceAt = -1, maxPoll = 0, last = up;
    Seen seen;
    while (onSourceAt < 0 && WallMs() < deadline) {
        if (!Finish(Loop, context,
                    pa_context_get_source_info_by_name(context, sourceName, OnSource, &seen)) ||
            !Finish(Loop, context,
                    pa_context_get_source_output_info_list(context, OnOutput, &seen)))
            break; // the server went away again: report what was seen
        const double now = WallMs();
        maxPoll = std::max(maxPoll, now - last);
        last = now;
        if (sourceAt < 0 && seen.source != PA_INVALID_INDEX)
            sourceAt = now;
        if (streamAt < 0 && seen.stream)
            streamAt = now;
        if (seen.onSource)
            onSourceAt = now;
        else
            std::this_thread::sleep_for(Period);
    }
    std::printf("up_ms=%.1f source_ms=%.1f stream_ms=%.1f on_source_ms=%.1f max_poll_ms=%.1f "
                "dials=%d\n",
                up, sourceAt, streamAt, onSourceAt, maxPoll, dials);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(Loop);
    return 0;
}
