// A sound server far away: tapbars' passes and parec's bytes through one
// socket that holds every chunk DELAY ms each way (tests/support's
// SlowLink), in front of the server that PULSE_SERVER names (a unix: path).
//
// Usage: bench_far DELAY_MS [SECONDS]   (10 by default; parec gets half)
// Prints one line of name=value fields: passes a second, the share of passes
// whose block reaches the farthest tap, the median block, the errors a box
// would show, and parec's bytes against the most it could have recorded.
#include "SlowLink.h"
#include "Stats.h"
#include "Unit1.h"
#include "Unit2.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Passes {
    int count = 0;
    int reaching = 0; // blocks that reach the farthest tap
    int errors = 0;
    std::vector<double> bytes;
};

Passes RunTapbars(double seconds) {
    TDXAudioIn input;
    TForm1::ApplyCaptureSettings(input);
    Passes passes;
    input.NewStart();
    const double end = bench::NowMs() + seconds * 1000;
    while (bench::NowMs() < end) {
        try {
            input.EndReading();
            input.BeginReading();
            std::uint8_t* block = nullptr;
            std::uint32_t bytes = input.BlockBytes();
            input.ReadChunk(block, bytes);
            ++passes.count;
            passes.reaching += bytes >= TMyThread::ReachBytes;
            passes.bytes.push_back(bytes);
        } catch (const EAuException& e) {
            std::fprintf(stderr, "bench_far: %s\n", e.what());
            ++passes.errors;
            input.NewStart(); // as a user's next "start"
        }
    }
    input.EndReading();
    return passes;
}

// parec's bytes in the given time; it runs until timeout ends it.
long RunParec(double seconds) {
    const std::string command = "timeout " + std::to_string(seconds) +
                                " parec --raw --rate=8000 --channels=1 --format=s16le 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long total = 0;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        total += static_cast<long>(n);
    pclose(pipe);
    return total;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_far DELAY_MS [SECONDS]\n");
        return 2;
    }
    const int delay = std::atoi(argv[1]);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const char* server = std::getenv("PULSE_SERVER");
    if (!server || std::string(server).rfind("unix:", 0) != 0) {
        std::fprintf(stderr, "bench_far: PULSE_SERVER must name a unix: socket\n");
        return 2;
    }
    const SlowLink link(std::string(server).substr(5), std::chrono::milliseconds(delay));
    if (!link.Up())
        return 1;
    setenv("PULSE_SERVER", ("unix:" + link.Path()).c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", link.ClientConfig().c_str(), 1);

    Passes passes = RunTapbars(seconds);
    const long parec = RunParec(seconds / 2);
    const double most = 16.0 * 1000 * seconds / 2;
    std::sort(passes.bytes.begin(), passes.bytes.end());
    const double median = passes.bytes.empty() ? 0 : passes.bytes[passes.bytes.size() / 2];
    std::printf("rtt_ms=%d passes_per_s=%.2f reaching=%.2f median_bytes=%.0f errors=%d "
                "parec_bytes=%ld parec_share=%.2f\n",
                2 * delay, passes.count / seconds,
                passes.count ? double(passes.reaching) / passes.count : 0.0, median, passes.errors,
                parec, parec / most);
    return 0;
}
