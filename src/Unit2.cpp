// The worker's pass loop and taps, run on the worker's own thread for the
// window (Unit1) and for the Qt-free tests.
#include "Unit2.h"

TMyThread::TMyThread(TAuInput& input, std::uint32_t wantedBytes, TShowPosition showPosition,
                     TNotify onTerminate)
    : TThread(std::move(onTerminate))
    , m_input(input)
    , m_wantedBytes(wantedBytes)
    , m_showPosition(std::move(showPosition)) {}

// Stop may come after a pass reopened the capture, and a pass may fail with
// it open: never leave the microphone recording behind an ended worker.
void TMyThread::Finish() noexcept {
    m_input.EndReading();
}

void TMyThread::ApplyTaps(const std::uint8_t* block, std::int32_t count,
                          const TShowPosition& showPosition) {
    for (const Tap& tap : Taps) {
        if (tap.offset < count)
            showPosition(tap.bar, static_cast<double>(block[tap.offset]));
    }
}

void TMyThread::Execute() {
    const TAuInput::TStopped stopped = [this] { return Terminated(); };
    while (!Terminated()) {
        m_input.EndReading();
        // Stop may have closed the input since the check above: then this
        // opens nothing, and the pass ends here.
        if (!m_input.BeginReading(stopped))
            break;
        std::uint8_t* block = nullptr;
        std::uint32_t bytes = m_wantedBytes;
        m_input.ReadChunk(block, bytes);
        ApplyTaps(block, static_cast<std::int32_t>(bytes), m_showPosition);
    }
}
