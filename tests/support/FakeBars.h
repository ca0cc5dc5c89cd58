#pragma once

#include "TLedPosition.h"
#include "Unit2.h"

#include <array>

// Nine bars for the Qt-free tests: what the worker last showed on each.
// Read them once the worker has ended.
struct FakeBars {
    static constexpr double Untouched = -1;

    std::array<double, 9> position{Untouched, Untouched, Untouched, Untouched, Untouched,
                                   Untouched, Untouched, Untouched, Untouched};

    TMyThread::TShowPosition Show() {
        return [this](std::size_t bar, double value) { position[bar] = value; };
    }
};

// Nine bars behind the real hand-off, as the window's bars are: readable
// from any thread at any time.
struct HandoffBars {
    std::array<TLedPosition, 9> position;

    TMyThread::TShowPosition Show() {
        return [this](std::size_t bar, double value) { position[bar].Publish(value); };
    }
};
