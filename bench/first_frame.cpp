// Start-up time of an X client: from exec to the first painted frame of its
// first mapped top-level window, seen through the X DAMAGE extension on the
// root window (without a compositor that reports every drawing on screen).
// A frame counts as painted once the window holds at least three distinct
// colours: a background fill, or the root showing through, has one. The
// client's peak RSS is read HOLD_MS later; then it is asked to close, as a
// window manager would, and reaped.
//
// Usage: bench_first_frame HOLD_MS COMMAND [ARGS...]
// Prints: first_frame_ms=... vmhwm_kb=... close_ms=...
#include "Stats.h"
#include "XClose.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double TimeoutMs = 15000;

// Windows may vanish while we look at them: those errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool Painted(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width < 32 || attributes.height < 32)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::set<unsigned long> colours;
    for (int y = 0; y < image->height && colours.size() < 3; ++y) {
        for (int x = 0; x < image->width && colours.size() < 3; ++x)
            colours.insert(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return colours.size() >= 3;
}

long long PeakRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    }
    return -1;
}

// Waits for the child to exit; true when it did within the time given.
bool Reap(pid_t pid, double ms) {
    const double end = bench::NowMs() + ms;
    while (bench::NowMs() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_first_frame HOLD_MS COMMAND [ARGS...]\n");
        return 2;
    }
    const int holdMs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "bench_first_frame: needs an X display with DAMAGE\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);
    XDamageSubtract(display, damage, None, None);
    XSync(display, True); // drops whatever happened before

    const double t0 = bench::NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    std::vector<Window> mapped;
    Window shown = None;
    double firstFrame = -1;
    const int fd = ConnectionNumber(display);
    while (firstFrame < 0 && bench::NowMs() - t0 < TimeoutMs) {
        if (!XPending(display)) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root) {
            mapped.push_back(event.xmap.window);
        } else if (event.type == damageEvent + XDamageNotify) {
            const double seen = bench::NowMs();
            XDamageSubtract(display, damage, None, None);
            for (Window window : mapped) {
                if (Painted(display, window)) {
                    firstFrame = seen - t0;
                    shown = window;
                    break;
                }
            }
        }
    }

    long long rss = -1;
    double closeMs = -1;
    if (firstFrame >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        rss = PeakRssKb(pid);
        bench::RequestClose(display, shown);
        const double c0 = bench::NowMs();
        if (Reap(pid, 5000))
            closeMs = bench::NowMs() - c0;
    }
    if (closeMs < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::printf("first_frame_ms=%.3f vmhwm_kb=%lld close_ms=%.3f\n", firstFrame, rss, closeMs);
    XCloseDisplay(display);
    return firstFrame >= 0 ? 0 : 1;
}
