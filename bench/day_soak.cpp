// A day of passes in much less time: the capture input as the window sets
// it up, with a short polling interval (its own setting), read pass after
// pass as the worker reads it: close, open, one block. The route is the
// environment's: the sound server PULSE_SERVER names, or ALSA's "default"
// (ALSA_CONFIG_PATH) where none answers. A failure is counted and followed
// by a new start, as "start" would. Every SAMPLE passes it prints the
// process's anonymous memory, descriptors and threads.
//
// Usage: bench_day_soak PASSES POLL_MS SAMPLE
// Prints "passes= s= rss_anon_kib= fds= threads= failures= bytes=" lines,
// then "last_failure=" with the last failure's words, if any.
#include "CaptureCalls.h"
#include "ProcessProbe.h"
#include "Stats.h"
#include "Unit2.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long RssAnonKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::strtol(line.c_str() + 8, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PASSES POLL_MS SAMPLE\n", argv[0]);
        return 2;
    }
    const long passes = std::atol(argv[1]);
    const long sample = std::atol(argv[3]);
    TDXAudioIn input;
    // A frame at least: every pass that completes brings bytes.
    CaptureCalls::Configure(input, 65536, static_cast<unsigned>(std::atoi(argv[2])), 2);
    input.NewStart();
    long failures = 0;
    unsigned long long bytes = 0;
    std::string last;
    const double began = bench::NowMs();
    for (long pass = 1; pass <= passes; ++pass) {
        try {
            input.EndReading();
            input.BeginReading();
            std::uint8_t* block = nullptr;
            std::uint32_t count = input.BlockBytes();
            input.ReadChunk(block, count);
            bytes += count;
        } catch (const EAuException& e) {
            ++failures;
            last = e.what();
            input.EndReading();
            input.NewStart();
        }
        if (pass % sample == 0 || pass == passes) {
            std::printf("passes=%ld s=%.1f rss_anon_kib=%ld fds=%d threads=%d failures=%ld "
                        "bytes=%llu\n",
                        pass, (bench::NowMs() - began) / 1000, RssAnonKiB(),
                        ProcessProbe::OpenFiles(), ProcessProbe::Threads(), failures, bytes);
            std::fflush(stdout);
        }
    }
    input.EndReading();
    if (!last.empty())
        std::printf("last_failure=%s\n", last.c_str());
}
