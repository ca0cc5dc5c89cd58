#pragma once

#include "TThread.h"
#include "capture/TAuInput.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

// The worker: pass after pass, restarts the capture, reads one block and
// shows nine of its raw bytes on the nine bars.
class TMyThread : public TThread {
public:
    // Shows a position on bar 0 (iLedBar1) ... 8; called on the worker's thread.
    using TShowPosition = std::function<void(std::size_t bar, double position)>;

    struct Tap {
        std::int32_t offset;
        std::size_t bar; // 0 for iLedBar1
    };
    // Even offsets: each tap reads the low byte of a 16-bit sample.
    static constexpr std::array<Tap, 9> Taps{{{10, 0},
                                              {200, 1},
                                              {400, 2},
                                              {600, 3},
                                              {800, 4},
                                              {1000, 5},
                                              {1200, 6},
                                              {1400, 7},
                                              {1500, 8}}};
    // The bytes a block needs for every tap to read its byte.
    static constexpr std::uint32_t ReachBytes =
        static_cast<std::uint32_t>(std::ranges::max(Taps, {}, &Tap::offset).offset) + 1;

    // input and showPosition must outlive the thread; onTerminate as TThread's.
    // wantedBytes is asked for on every read, the same each time, so one
    // short read never lowers what later passes may reach: the input's whole
    // block buffer.
    TMyThread(TAuInput& input, std::uint32_t wantedBytes, TShowPosition showPosition,
              TNotify onTerminate = {});

    // Gives the byte at each tap offset below count to its bar; bars whose
    // offset is count or more keep their position.
    static void ApplyTaps(const std::uint8_t* block, std::int32_t count,
                          const TShowPosition& showPosition);

protected:
    // Passes until the stop flag is seen.
    void Execute() override;
    // Closes the capture, however the body ended.
    void Finish() noexcept override;

private:
    TAuInput& m_input;
    const std::uint32_t m_wantedBytes;
    const TShowPosition m_showPosition;
};
