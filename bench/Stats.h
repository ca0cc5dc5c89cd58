// Small helpers the benchmark programs share: a steady clock in
// milliseconds and order statistics of a list of samples.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// "name=value" with three decimals, for script/bench to pick up.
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

} // namespace bench
