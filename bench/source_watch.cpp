// Watches tapbars' record stream change source, from outside tapbars: asks
// the PulseAudio-protocol server (as PULSE_SERVER names it) every 5 ms for
// its default source, for SOURCE, for GONE and for its record streams, until
// one whose application.name is "tapbars" records from SOURCE and, where
// GONE is named, GONE is no longer there. Each time is that of the answer
// that first showed it, so it is late by at most one poll (max_poll_ms).
//
// Once its first answers are in, it says "watching" on stderr: a caller
// makes the change after that (a new default source, a source removed).
//
// Usage: bench_source_watch SOURCE GONE|- LIMIT_MS
// Prints: default_ms=... (the server's default source was SOURCE)
// gone_ms=... (GONE was no longer there; 0 when none is named) on_source_ms=... (a tapbars stream
// recorded from SOURCE) without_ms=... (the longest time no tapbars stream
// was seen) streams=N (tapbars' record streams seen, the first included)
// moved=0|1 (the stream on SOURCE had been seen on another source: the
// server moved it) max_poll_ms=... Times are the wall clock in ms since the
// epoch, to set against the caller's own; -1 when not seen within LIMIT_MS.
// Exits 1 when the server did not answer.
#include "PulseWatch.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace {

using PulseWatch::Finish;
using PulseWatch::Iterate;
using PulseWatch::WallMs;

constexpr auto Period = std::chrono::milliseconds(5);

pa_mainloop* Loop = nullptr;

// What one round of questions found.
struct Poll {
    std::string defaultSource;
    std::uint32_t source = PA_INVALID_INDEX; // SOURCE's index
    bool goneThere = false;                  // GONE still listed
    bool stream = false;                     // a tapbars stream
    bool onSource = false;                   // ... recording from SOURCE
    std::set<std::uint32_t> elsewhere;       // tapbars streams on other sources
    std::uint32_t onSourceStream = PA_INVALID_INDEX;
};

struct Watch {
    const char* sourceName;
    const char* goneName; // null: none
    Poll poll;
};

void OnServer(pa_context*, const pa_server_info* info, void* data) {
    if (info && info->default_source_name)
        static_cast<Watch*>(data)->poll.defaultSource = info->default_source_name;
}

void OnSource(pa_context*, const pa_source_info* info, int eol, void* data) {
    if (eol != 0 || !info)
        return;
    auto& watch = *static_cast<Watch*>(data);
    if (std::strcmp(info->name, watch.sourceName) == 0)
        watch.poll.source = info->index;
    if (watch.goneName && std::strcmp(info->name, watch.goneName) == 0)
        watch.poll.goneThere = true;
}

// Every tapbars stream; those on SOURCE are told apart once the sources are in.
std::set<std::pair<std::uint32_t, std::uint32_t>> Outputs; // (stream, source)

void OnOutput(pa_context*, const pa_source_output_info* info, int eol, void*) {
    if (eol != 0 || !info)
        return;
    const char* name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
    if (name && std::strcmp(name, "tapbars") == 0)
        Outputs.emplace(info->index, info->source);
}

// One round of questions; false when the connection broke.
bool Ask(pa_context* context, Watch& watch) {
    watch.poll = Poll{};
    Outputs.clear();
    if (!Finish(Loop, context, pa_context_get_server_info(context, OnServer, &watch)) ||
        !Finish(Loop, context, pa_context_get_source_info_list(context, OnSource, &watch)) ||
        !Finish(Loop, context, pa_context_get_source_output_info_list(context, OnOutput, nullptr)))
        return false;
    for (const auto& [stream, source] : Outputs) {
        watch.poll.stream = true;
        if (source == watch.poll.source && source != PA_INVALID_INDEX) {
            watch.poll.onSource = true;
            watch.poll.onSourceStream = stream;
        } else {
            watch.poll.elsewhere.insert(stream);
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_source_watch SOURCE GONE|- LIMIT_MS\n");
        return 2;
    }
    Watch watch{argv[1], std::strcmp(argv[2], "-") == 0 ? nullptr : argv[2], {}};
    const double deadline = WallMs() + std::atof(argv[3]);
    Loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(Loop), "bench_source_watch");
    if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return 1;
    pa_context_state_t state;
    while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY &&
           PA_CONTEXT_IS_GOOD(state) && WallMs() < deadline)
        Iterate(Loop, 5);
    if (state != PA_CONTEXT_READY || !Ask(context, watch))
        return 1;
    std::fprintf(stderr, "bench_source_watch: watching\n");
    std::fflush(stderr);

    double defaultAt = -1, goneAt = watch.goneName ? -1 : 0, onSourceAt = -1;
    double maxPoll = 0, without = 0, lastStream = WallMs(), last = lastStream;
    std::set<std::uint32_t> streams, seenElsewhere = watch.poll.elsewhere;
    for (const auto& [stream, source] : Outputs)
        streams.insert(stream);
    bool moved = false;
    while (WallMs() < deadline) {
        if (!Ask(context, watch))
            break;
        const double now = WallMs();
        maxPoll = std::max(maxPoll, now - last);
        last = now;
        const Poll& poll = watch.poll;
        for (const auto& [stream, source] : Outputs)
            streams.insert(stream);
        if (poll.stream)
            lastStream = now;
        else
            without = std::max(without, now - lastStream);
        if (defaultAt < 0 && poll.defaultSource == watch.sourceName)
            defaultAt = now;
        if (goneAt < 0 && !poll.goneThere)
            goneAt = now;
        if (onSourceAt < 0 && poll.onSource) {
            onSourceAt = now;
            moved = seenElsewhere.count(poll.onSourceStream) > 0;
        }
        seenElsewhere.insert(poll.elsewhere.begin(), poll.elsewhere.end());
        // The default is asked for before the streams: it may show a poll late.
        if (onSourceAt >= 0 && goneAt >= 0 && (defaultAt >= 0 || now - onSourceAt > 1000))
            break;
        std::this_thread::sleep_for(Period);
    }
    std::printf("default_ms=%.1f gone_ms=%.1f on_source_ms=%.1f without_ms=%.1f streams=%zu "
                "moved=%d max_poll_ms=%.1f\n",
                defaultAt, goneAt, onSourceAt, without, streams.size(), moved ? 1 : 0, maxPoll);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(Loop);
    return 0;
}
