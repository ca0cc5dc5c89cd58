// Order statistics of numbers read from stdin (separated by blanks, commas or
// newlines), by Stats.h's rules, so that bench/bench computes none itself.
//
// Usage: bench_stats < NUMBERS
// Prints one line: count, median, p90, max (three decimals).
#include "Stats.h"

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    std::vector<double> values;
    std::string token;
    char c;
    auto flush = [&] {
        if (!token.empty())
            values.push_back(std::stod(token));
        token.clear();
    };
    while (std::cin.get(c)) {
        if (c == ',' || c == ' ' || c == '\n' || c == '\t')
            flush();
        else
            token += c;
    }
    flush();
    std::printf("count=%zu%s%s%s\n", values.size(),
                bench::Field("median", bench::Median(values)).c_str(),
                bench::Field("p90", bench::Percentile(values, 90)).c_str(),
                bench::Field("max", bench::Max(values)).c_str());
}
