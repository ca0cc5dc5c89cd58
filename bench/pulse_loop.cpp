// What a capture backend that keeps its sound-server connection between
// passes would cost. One libpulse context for the whole run, on a mainloop
// driven by this thread alone; every pass still creates a record stream on
// the default source, waits 200 ms, drains what arrived, and disconnects the
// stream and waits for the server to confirm, so nothing records between
// passes. Compared with bench_bare_loop it shows how much of a pass the
// per-open connection costs.
//
// Usage: bench_pulse_loop passes N | seconds S
// Prints one line of name=value fields, times in milliseconds; periods_ms
// lists every pass.
#include "Stats.h"

#include <pulse/pulseaudio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr auto PollingInterval = std::chrono::milliseconds(200);
constexpr std::uint32_t FragmentBytes = 320; // 20 ms, as the ALSA period

pa_mainloop* Loop = nullptr;
pa_context* Context = nullptr;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_pulse_loop: %s: %s\n", what,
                 Context ? pa_strerror(pa_context_errno(Context)) : "no context");
    std::exit(1);
}

// Runs the mainloop until done() holds; blocks between events.
template <class Done> void RunUntil(Done done, const char* what) {
    while (!done()) {
        if (pa_mainloop_iterate(Loop, 1, nullptr) < 0)
            Fail(what);
    }
}

void Connect() {
    Loop = pa_mainloop_new();
    Context = pa_context_new(pa_mainloop_get_api(Loop), "bench_pulse_loop");
    if (!Context || pa_context_connect(Context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        Fail("connect");
    RunUntil(
        [] {
            const pa_context_state_t s = pa_context_get_state(Context);
            if (!PA_CONTEXT_IS_GOOD(s))
                Fail("connect");
            return s == PA_CONTEXT_READY;
        },
        "connect");
}

struct Phases {
    std::vector<double> period, create, read, close, bytes;
};

void Pass(Phases& p) {
    const double t0 = bench::NowMs();
    const pa_sample_spec format{PA_SAMPLE_S16LE, 8000, 1};
    pa_stream* stream = pa_stream_new(Context, "capture", &format, nullptr);
    if (!stream)
        Fail("stream");
    pa_buffer_attr attr{};
    attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = FragmentBytes;
    if (pa_stream_connect_record(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
        Fail("record");
    RunUntil(
        [stream] {
            const pa_stream_state_t s = pa_stream_get_state(stream);
            if (!PA_STREAM_IS_GOOD(s))
                Fail("record");
            return s == PA_STREAM_READY;
        },
        "record");
    const double t1 = bench::NowMs();

    std::this_thread::sleep_for(PollingInterval);
    const double t2 = bench::NowMs();
    // Dispatch what queued up while sleeping, then take it all.
    while (pa_mainloop_iterate(Loop, 0, nullptr) > 0) {
    }
    std::size_t got = 0;
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            Fail("peek");
        if (bytes == 0)
            break;
        if (data)
            got += bytes;
        pa_stream_drop(stream);
    }
    const double t3 = bench::NowMs();

    pa_stream_disconnect(stream);
    RunUntil([stream] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); }, "close");
    pa_stream_unref(stream);
    const double t4 = bench::NowMs();

    p.create.push_back(t1 - t0);
    p.read.push_back(t3 - t2);
    p.close.push_back(t4 - t3);
    p.bytes.push_back(static_cast<double>(got));
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Limit limit;
    if (!limit.Parse(argc, argv))
        return 2;

    const double c0 = bench::NowMs();
    Connect();
    const double connectMs = bench::NowMs() - c0;

    Phases p;
    {
        Phases warmUp; // warm-up
        Pass(warmUp);
    }
    p.period = bench::TimePasses(limit, [&p] { Pass(p); });
    pa_context_disconnect(Context);
    pa_context_unref(Context);
    pa_mainloop_free(Loop);

    std::string line = bench::PeriodFields(p.period);
    line += bench::Field("connect_ms", connectMs);
    line += bench::Field("create_ms", bench::Median(p.create));
    line += bench::Field("read_ms", bench::Median(p.read));
    line += bench::Field("close_ms", bench::Median(p.close));
    line += bench::Field("bytes", bench::Median(p.bytes));
    line += bench::List("periods_ms", p.period);
    std::puts(line.c_str());
    return 0;
}
