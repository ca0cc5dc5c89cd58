// What libpulse's pa_context_new costs a dial when DISPLAY names an X
// server far away (X11 forwarded over ssh): it may read the server's
// address from the X root window, synchronously, on every new context.
// An X server's socket (display FROM) is put behind SlowLink (DELAY ms each
// way) as display TO, and new contexts are timed with DISPLAY unset, with
// DISPLAY=:TO, and with DISPLAY=:TO and SSH_CONNECTION set.
//
// Usage: bench_dial_x FROM TO DELAY [COUNT]   (COUNT contexts each, 10)
// Prints one line a case: the median and the most, in ms.
#include "SlowLink.h"
#include "Stats.h"

#include <pulse/pulseaudio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<double> TimeContexts(int count) {
    pa_mainloop* loop = pa_mainloop_new();
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const double t0 = bench::NowMs();
        pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "bench");
        ms.push_back(bench::NowMs() - t0);
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return ms;
}

void Report(const char* name, const std::vector<double>& ms) {
    std::printf("%s: median %.1f ms, most %.1f ms, over %zu contexts\n", name, bench::Median(ms),
                bench::Max(ms), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FROM TO DELAY [COUNT]\n", argv[0]);
        return 2;
    }
    const std::string from = argv[1], to = argv[2];
    const int count = argc > 4 ? std::atoi(argv[4]) : 10;
    const SlowLink link("/tmp/.X11-unix/X" + from, std::chrono::milliseconds(std::atoi(argv[3])));
    const std::string path = "/tmp/.X11-unix/X" + to;
    std::filesystem::remove(path);
    std::filesystem::create_symlink(link.Path(), path);
    unsetenv("DISPLAY");
    unsetenv("SSH_CONNECTION");
    Report("no DISPLAY", TimeContexts(count));
    setenv("DISPLAY", (":" + to).c_str(), 1);
    Report("DISPLAY far away", TimeContexts(count));
    setenv("SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22", 1);
    Report("DISPLAY far away, SSH_CONNECTION set", TimeContexts(count));
    std::filesystem::remove(path);
}
