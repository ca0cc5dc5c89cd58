// Close latency: the time from a close request to a running X client's
// window (WM_DELETE_WINDOW, as from a window manager's close button) to the
// exit of its process. The process need not be our child: its exit is seen
// through a pidfd.
//
// Usage: bench_close PID WINDOW
// Prints: close_ms=..., or close_ms=-1 when it is still running after 5 s.
#include "Stats.h"
#include "XClose.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_close PID WINDOW\n");
        return 2;
    }
    const auto pid = static_cast<pid_t>(std::atol(argv[1]));
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    // The raw call: glibc 2.36's <sys/pidfd.h> lacks C++ linkage.
    const auto pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    Display* display = XOpenDisplay(nullptr);
    if (pidfd < 0 || !display) {
        std::fprintf(stderr, "bench_close: no such process or no X display\n");
        return 1;
    }

    bench::RequestClose(display, window);
    const double t0 = bench::NowMs();
    pollfd exited{pidfd, POLLIN, 0};
    const bool gone = poll(&exited, 1, 5000) == 1;
    const double t1 = bench::NowMs();
    std::printf("close_ms=%.3f\n", gone ? t1 - t0 : -1.0);
    XCloseDisplay(display);
    close(pidfd);
    return gone ? 0 : 1;
}
