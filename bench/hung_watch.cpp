// How long a window's thread stays out of its event wait after a command
// (a click) runs: its main thread's /proc/PID/task/PID/syscall is sampled
// every 5 ms. The event wait is the system call the thread sits in most
// while nothing happens, learnt from the samples before the command; any
// other call (a lock's futex, a sleep, a poll of its own) or running counts
// as out of it. A stretch out lasts from its first sample to the first
// sample back in the wait, so it is exact to a sampling period, plus the
// sampler's own lateness (printed as max_gap_ms).
//
// Usage: bench_hung_watch PID BEFORE_MS AFTER_MS COMMAND...
// Prints: out_ms=... (the longest stretch that began at or after the
// command) pre_out_ms=... (the longest before it) wait_syscall=N
// max_gap_ms=... out_calls=CALL:SAMPLES,... (what the thread was in while out,
// after the command; "running" when on a CPU). out_ms is -1 when the thread
// never went back into its wait before AFTER_MS ended.
#include "Stats.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double PeriodMs = 5;

struct Sample {
    double atMs = 0;
    std::string call; // the syscall number, "running", or "gone"
};

std::string ReadCall(int fd) {
    char text[256];
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return "gone";
    text[got] = '\0';
    std::string call(text);
    call = call.substr(0, call.find_first_of(" \n"));
    return call;
}

void SleepUntilMs(double atMs) {
    // NowMs is the steady clock, which on Linux is CLOCK_MONOTONIC.
    timespec until{};
    until.tv_sec = static_cast<time_t>(atMs / 1000);
    until.tv_nsec = static_cast<long>((atMs - static_cast<double>(until.tv_sec) * 1000) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

// The longest stretch out of the wait that begins in [from, to); -1 when
// one that began there has not ended.
double LongestOut(const std::vector<Sample>& samples, const std::string& wait, double from,
                  double to) {
    double longest = 0;
    double began = -1;
    for (const Sample& s : samples) {
        const bool in = s.call == wait;
        if (!in && began < 0 && s.atMs >= from && s.atMs < to)
            began = s.atMs;
        else if (in && began >= 0) {
            longest = std::max(longest, s.atMs - began);
            began = -1;
        }
    }
    return began >= 0 ? -1 : longest;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_hung_watch PID BEFORE_MS AFTER_MS COMMAND...\n");
        return 2;
    }
    const std::string pid = argv[1];
    const double beforeMs = std::atof(argv[2]);
    const double afterMs = std::atof(argv[3]);
    const int fd = open(("/proc/" + pid + "/task/" + pid + "/syscall").c_str(), O_RDONLY);
    if (fd < 0) {
        std::perror("bench_hung_watch: /proc/PID/task/PID/syscall");
        return 1;
    }

    std::vector<Sample> samples;
    const double start = bench::NowMs();
    double next = start;
    double commandAt = -1;
    pid_t child = -1;
    while (next < start + beforeMs + afterMs) {
        SleepUntilMs(next);
        samples.push_back({bench::NowMs(), ReadCall(fd)});
        if (commandAt < 0 && samples.back().atMs >= start + beforeMs) {
            commandAt = bench::NowMs();
            if (posix_spawnp(&child, argv[4], nullptr, nullptr, argv + 4, environ) != 0) {
                std::perror("bench_hung_watch: the command");
                return 1;
            }
        }
        next += PeriodMs;
    }
    close(fd);
    if (child > 0)
        waitpid(child, nullptr, 0);

    // The wait: the call seen most before the command.
    std::map<std::string, int> before;
    for (const Sample& s : samples)
        if (s.atMs < commandAt && s.call != "running" && s.call != "gone")
            ++before[s.call];
    std::string wait;
    int most = 0;
    for (const auto& [call, count] : before)
        if (count > most)
            most = count, wait = call;

    double maxGap = 0;
    std::map<std::string, int> outCalls;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0)
            maxGap = std::max(maxGap, samples[i].atMs - samples[i - 1].atMs);
        if (samples[i].atMs >= commandAt && samples[i].call != wait)
            ++outCalls[samples[i].call];
    }
    std::string calls;
    for (const auto& [call, count] : outCalls)
        calls += (calls.empty() ? "" : ",") + call + ":" + std::to_string(count);

    std::printf("out_ms=%.1f pre_out_ms=%.1f wait_syscall=%s max_gap_ms=%.1f samples=%zu "
                "out_calls=%s\n",
                LongestOut(samples, wait, commandAt, 1e300),
                LongestOut(samples, wait, 0, commandAt), wait.empty() ? "none" : wait.c_str(),
                maxGap, samples.size(), calls.empty() ? "none" : calls.c_str());
    return 0;
}
