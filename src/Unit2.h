#pragma once

#include "platform/TAuInput.h"
#include "platform/TThread.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The worker: pass after pass, restarts the capture, reads one block and
// shows nine of its raw bytes on the nine bars.
class TMyThread : public TThread {
public:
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

    // Asked for on every read: the whole block buffer (2 bytes x 65536 frames),
    // so one short read never lowers what later passes may reach.
    static constexpr std::uint32_t WantedBytes = 2 * 65536;

    // Gives the byte at each tap offset below count to its bar; bars whose
    // offset is count or more keep their position.
    template <class Bars>
    static void ApplyTaps(const std::uint8_t* block, std::int32_t count, Bars& bars) {
        for (const Tap& tap : Taps) {
            if (tap.offset < count)
                bars[tap.bar]->SetPosition(static_cast<double>(block[tap.offset]));
        }
    }

    // The body's loop, on any input and bars; ends with the input closed.
    template <class Bars> static void RunPasses(const TThread& self, TAuInput& input, Bars& bars) {
        while (!self.Terminated()) {
            input.EndReading();
            input.BeginReading();
            std::uint8_t* block = nullptr;
            std::uint32_t bytes = WantedBytes;
            input.ReadChunk(block, bytes);
            ApplyTaps(block, static_cast<std::int32_t>(bytes), bars);
        }
        // Stop may have come after this pass reopened the capture: never
        // leave the microphone recording behind a stopped worker.
        input.EndReading();
    }

protected:
    void Execute() override;
};
