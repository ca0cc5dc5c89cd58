// The floor that the worker's design allows: pass after pass, open ALSA's
// "default" capture device, start it, wait 200 ms, read what arrived, close
// it. The ALSA calls, their order and their settings are TDXAudioIn's
// ALSA backend (BeginReading, ReadChunk, EndReading); nothing else runs: no
// window, no lock, no allocation per pass. It links ALSA alone, so on a
// sound server it always takes ALSA's route there (the pulse or pipewire
// plugin), never libpulse directly.
//
// Usage: bench_bare_loop passes N | seconds S
// Prints one line of name=value fields, times in milliseconds; periods_ms
// lists every pass.
#include "Stats.h"

#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr unsigned Rate = 8000;
constexpr unsigned FrameBytes = 2;              // S16_LE, one channel
constexpr snd_pcm_uframes_t RingFrames = 65536; // FramesInBuffer
constexpr unsigned PeriodMicroseconds = 20000;
constexpr auto PollingInterval = std::chrono::milliseconds(200);

std::uint8_t Block[RingFrames * FrameBytes];

void Check(int err, const char* what) {
    if (err < 0) {
        std::fprintf(stderr, "bench_bare_loop: %s: %s\n", what, snd_strerror(err));
        std::exit(1);
    }
}

struct Phases {
    std::vector<double> period, open, params, start, read, close, bytes;
    bool ioplug = false; // "default" is an external plugin (pulse, pipewire)
};

void Pass(Phases& p) {
    const double t0 = bench::NowMs();
    snd_pcm_t* pcm = nullptr;
    Check(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK), "open");
    const double t1 = bench::NowMs();
    p.ioplug = snd_pcm_type(pcm) == SND_PCM_TYPE_IOPLUG;

    snd_pcm_hw_params_t* params = nullptr;
    Check(snd_pcm_hw_params_malloc(&params), "hw_params_malloc");
    Check(snd_pcm_hw_params_any(pcm, params), "hw_params_any");
    Check(snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED), "access");
    Check(snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16_LE), "format");
    Check(snd_pcm_hw_params_set_channels(pcm, params, 1), "channels");
    Check(snd_pcm_hw_params_set_rate(pcm, params, Rate, 0), "rate");
    unsigned periodTime = PeriodMicroseconds;
    int dir = 0;
    snd_pcm_hw_params_set_period_time_near(pcm, params, &periodTime, &dir);
    snd_pcm_uframes_t ring = RingFrames;
    Check(snd_pcm_hw_params_set_buffer_size_near(pcm, params, &ring), "buffer size");
    Check(snd_pcm_hw_params(pcm, params), "hw_params");
    Check(snd_pcm_hw_params_get_buffer_size(params, &ring), "get buffer size");
    snd_pcm_hw_params_free(params);
    const double t2 = bench::NowMs();

    Check(snd_pcm_start(pcm), "start");
    const double t3 = bench::NowMs();

    std::this_thread::sleep_for(PollingInterval);
    const double t4 = bench::NowMs();
    snd_pcm_uframes_t filled = 0;
    while (filled < RingFrames) {
        const snd_pcm_sframes_t got =
            snd_pcm_readi(pcm, Block + filled * FrameBytes, RingFrames - filled);
        if (got == -EAGAIN || got == 0)
            break;
        if (got == -EPIPE) {
            Check(snd_pcm_recover(pcm, static_cast<int>(got), 1), "recover");
            continue;
        }
        Check(static_cast<int>(got), "readi");
        filled += static_cast<snd_pcm_uframes_t>(got);
    }
    const double t5 = bench::NowMs();

    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    const double t6 = bench::NowMs();

    p.open.push_back(t1 - t0);
    p.params.push_back(t2 - t1);
    p.start.push_back(t3 - t2);
    p.read.push_back(t5 - t4);
    p.close.push_back(t6 - t5);
    p.bytes.push_back(static_cast<double>(filled * FrameBytes));
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Limit limit;
    if (!limit.Parse(argc, argv))
        return 2;

    Phases p;
    {
        Phases warmUp; // warm-up: the first open reads the ALSA configuration
        Pass(warmUp);
    }
    p.period = bench::TimePasses(limit, [&p] { Pass(p); });

    const double median = bench::Median(p.period);
    for (std::size_t k = 0; k < p.period.size(); ++k) {
        if (p.period[k] > median + 10)
            std::fprintf(stderr,
                         "bench_bare_loop: slow pass %zu: %.1f ms: open %.1f, params %.1f, "
                         "start %.1f, read %.1f, close %.1f\n",
                         k, p.period[k], p.open[k], p.params[k], p.start[k], p.read[k], p.close[k]);
    }

    std::string line = bench::PeriodFields(p.period);
    line += bench::Field("open_ms", bench::Median(p.open));
    line += bench::Field("params_ms", bench::Median(p.params));
    line += bench::Field("start_ms", bench::Median(p.start));
    line += bench::Field("read_ms", bench::Median(p.read));
    line += bench::Field("close_ms", bench::Median(p.close));
    line += bench::Field("bytes", bench::Median(p.bytes));
    // 1 when "default" went through an ALSA plugin to a sound server.
    line += bench::Field("ioplug", p.ioplug ? 1 : 0);
    line += bench::List("periods_ms", p.period);
    std::puts(line.c_str());
    return 0;
}
