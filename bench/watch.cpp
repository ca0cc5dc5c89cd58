// Watches running processes over one time window: CPU time (exact, from the
// process CPU clock, threads that ended included), voluntary context switches
// per thread (each is one wakeup after a sleep), and peak RSS at the end.
// A process's own threads are those that carry its main thread's name;
// library threads (Qt's X event reader, sound-server client threads, ...)
// name themselves.
//
// Usage: bench_watch SECONDS PID...
// Prints one line of name=value fields per PID.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Task {
    std::string name;
    long long voluntary = 0;
};

struct Snapshot {
    bool alive = false;
    double cpuSeconds = 0;
    std::map<long, Task> tasks;
};

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The number after "key:" in a /proc status file, or -1.
long long StatusField(const std::filesystem::path& path, const std::string& key) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::atoll(line.c_str() + key.size() + 1);
    }
    return -1;
}

Snapshot Take(pid_t pid) {
    Snapshot s;
    clockid_t clock;
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return s;
    s.alive = true;
    s.cpuSeconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
        Task t;
        t.name = FirstLine(entry.path() / "comm");
        t.voluntary = StatusField(entry.path() / "status", "voluntary_ctxt_switches");
        if (t.voluntary >= 0)
            s.tasks[std::atol(entry.path().filename().c_str())] = t;
    }
    return s;
}

} // namespace

int main(int argc, char* argv[]) {
    const double seconds = argc > 2 ? std::atof(argv[1]) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_watch SECONDS PID...\n");
        return 2;
    }
    std::vector<pid_t> pids;
    for (int i = 2; i < argc; ++i)
        pids.push_back(static_cast<pid_t>(std::atol(argv[i])));

    std::vector<Snapshot> before;
    for (pid_t pid : pids)
        before.push_back(Take(pid));
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    std::vector<Snapshot> after;
    for (pid_t pid : pids)
        after.push_back(Take(pid));
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    int status = 0;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        const Snapshot& a = before[i];
        const Snapshot& b = after[i];
        if (!a.alive || !b.alive) {
            std::printf("pid=%d gone=1\n", static_cast<int>(pids[i]));
            status = 1;
            continue;
        }
        const auto main = b.tasks.find(pids[i]);
        const std::string own = main == b.tasks.end() ? "" : main->second.name;
        long long ownWakeups = 0, allWakeups = 0;
        std::string threads;
        for (const auto& [tid, task] : b.tasks) {
            const auto earlier = a.tasks.find(tid);
            const long long delta =
                task.voluntary - (earlier == a.tasks.end() ? 0 : earlier->second.voluntary);
            allWakeups += delta;
            if (task.name == own)
                ownWakeups += delta;
            std::string name = task.name;
            for (char& c : name) {
                if (c == ' ' || c == ',' || c == ':' || c == '=')
                    c = '_';
            }
            threads += (threads.empty() ? "" : ",") + name + ":" + std::to_string(delta);
        }
        const long long hwm = StatusField("/proc/" + std::to_string(pids[i]) + "/status", "VmHWM");
        std::printf("pid=%d cpu_s_per_min=%.4f own_wakeups_per_s=%.3f all_wakeups_per_s=%.3f "
                    "vmhwm_kb=%lld threads=%s\n",
                    static_cast<int>(pids[i]), (b.cpuSeconds - a.cpuSeconds) * 60 / elapsed,
                    ownWakeups / elapsed, allWakeups / elapsed, hwm, threads.c_str());
    }
    return status;
}
