// Small helpers the benchmark programs share: a steady clock in
// milliseconds, order statistics of a list of samples, the loop that times
// passes, and the fields of the one line each program prints.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

inline double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Nearest-rank percentile, p in (0, 100]; 0 for an empty list.
inline double Percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * samples.size()));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

inline double Median(const std::vector<double>& samples) {
    return Percentile(samples, 50);
}

inline double Max(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

// "name=value" with three decimals, for bench/bench to pick up.
inline std::string Field(const char* name, double value) {
    char text[96];
    std::snprintf(text, sizeof text, " %s=%.3f", name, value);
    return text;
}

// "name=v1,v2,..." with two decimals each, so that runs can be merged.
inline std::string List(const char* name, const std::vector<double>& values) {
    std::string text = std::string(" ") + name + "=";
    char value[32];
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::snprintf(value, sizeof value, "%s%.2f", i ? "," : "", values[i]);
        text += value;
    }
    return text;
}

// How long a loop runs: "passes N" or "seconds S" on the command line.
struct Limit {
    bool byCount = false;
    double value = 0;

    // False, after printing the usage, when the arguments are not of that form.
    bool Parse(int argc, char* argv[]) {
        byCount = argc == 3 && std::strcmp(argv[1], "passes") == 0;
        const bool byTime = argc == 3 && std::strcmp(argv[1], "seconds") == 0;
        value = argc == 3 ? std::atof(argv[2]) : 0;
        if ((byCount || byTime) && value > 0)
            return true;
        std::fprintf(stderr, "usage: %s passes N | seconds S\n", argv[0]);
        return false;
    }
};

// Runs pass() until the limit; returns each pass's period.
template <class Pass> std::vector<double> TimePasses(const Limit& limit, Pass&& pass) {
    std::vector<double> periods;
    const double begin = NowMs();
    double last = begin;
    for (int n = 0; limit.byCount ? n < limit.value : last - begin < limit.value * 1000; ++n) {
        pass();
        const double now = NowMs();
        periods.push_back(now - last);
        last = now;
    }
    return periods;
}

// The start of every program's line: pass count, median, p90 and max.
inline std::string PeriodFields(const std::vector<double>& periods) {
    return "passes=" + std::to_string(periods.size()) + Field("median_ms", Median(periods)) +
           Field("p90_ms", Percentile(periods, 90)) + Field("max_ms", Max(periods));
}

} // namespace bench
