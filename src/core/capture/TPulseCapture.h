#pragma once

#include "TCaptureBackend.h"
#include "TPulseState.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <memory>
#include <string>

// Capture straight from a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire's pipewire-pulse): a connection per start, a record stream per
// Open. Its states and their moves are in TPulseState.h.
//
// One mainloop serves the object's life; each dial makes a new context on
// it. The loop has no thread of its own: the caller's thread runs it inside
// each call (TDXAudioIn's lock keeps threads apart), so between calls
// nothing runs, the server's data waits in the connection, and a stopped
// capture wakes nobody. No call waits for the server beyond the time it is
// given plus AnswerGrace.
//
// Within a start a connection that fails is dialled again by a timer on the
// loop, RedialFirst after the failure, twice that after the next, up to the
// start's polling interval; a complete pass sets it back to RedialFirst. A
// server that answers the dial and says no (access, version) is final: Collect
// raises at once. Otherwise Collect raises once the start's budget (Budget,
// unless Connect is given another) has passed since the start or the last
// complete pass, naming the last failure (TPulseState.h).
class TPulseCapture : public TCaptureBackend {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds Budget{3000};
    // How much longer than its given time a call may run the loop for an
    // answer on its way, so that a short time does not abandon every stream.
    // A request dropped sooner than this after it went out had no time to be
    // answered, and counts as no failure.
    static constexpr std::chrono::milliseconds AnswerGrace{30};
    static constexpr std::chrono::milliseconds RedialFirst{20};

    TPulseCapture();
    ~TPulseCapture() override;

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // A new start: a new budget of budget, and a fresh dial, waited on for
    // at most time, the polling interval. False when no server is there (no
    // socket, or the connection refused).
    bool Connect(std::chrono::milliseconds time,
                 std::chrono::milliseconds budget = Budget) noexcept;
    // Asks for a stream from a source, or "default"; raises for a format
    // the server cannot take.
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Runs the connection for time, then sleeps out the rest; returns at once
    // in Failed and Refused.
    void Wait(std::chrono::milliseconds time) override;
    // Recording: the data; otherwise none, and raises once the budget is
    // spent; Failed, Refused: raises why.
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    void Close() noexcept override;

    TPulseState State() const noexcept { return m_state; }
    // Dials since the start, Connect's own included.
    unsigned Dials() const noexcept { return m_dials; }

private:
    struct ContextEnd {
        void operator()(pa_context* context) const noexcept {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
    };
    // Close ends a stream on the server; a stream dropped any other way was
    // never confirmed, or its connection goes with it.
    struct StreamUnref {
        void operator()(pa_stream* stream) const noexcept { pa_stream_unref(stream); }
    };

    // The moves: the only places that change m_state.
    void MoveContext(pa_context_state_t state, int err) noexcept;
    void MoveStream(pa_stream_state_t state) noexcept;
    void MoveRedial() noexcept;
    void Start() noexcept;
    void Want() noexcept;
    void Unwant() noexcept;

    // Runs the loop until nothing is awaited or the deadline (now: only
    // takes in what arrived and sends what is queued); libpulse's reports
    // are moved after each dispatch, never inside its callbacks.
    void Run(Clock::time_point deadline) noexcept;
    bool Awaiting() const noexcept;
    // Drops stream and context, and makes and connects a new context: 0, or
    // why it failed at once.
    int Dial() noexcept;
    // Sends the stream request: false when it cannot go out (m_failure says why).
    bool Request() noexcept;
    // Stream, then context; the loop stays.
    void Drop() noexcept;
    // Notes a failure and its reason for the box (TPulseState.h).
    void Fail(TPulseFailure failure, int reason) noexcept;
    // Drops the connection and sets the timer that dials again, backing off.
    void Redial() noexcept;
    // Arms the redial timer for when, or disarms it (null); none without a loop.
    void SetRedialTimer(const timeval* when) noexcept;
    // A start, a complete pass: the budget and the backoff start over.
    void Renew() noexcept;
    [[noreturn]] void Raise() const;

    std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> m_loop;
    pa_time_event* m_redial = nullptr; // on m_loop, armed in Redialling only
    // Declared after the loop, so that they go before it.
    std::unique_ptr<pa_context, ContextEnd> m_context;
    std::unique_ptr<pa_stream, StreamUnref> m_stream;
    TPulseState m_state = TPulseState::Disconnected;
    std::string m_failure; // the server's reason for Failed and Refused
    std::string m_server;  // as the context reported it
    std::string m_device;
    TCaptureFormat m_format;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
    Clock::time_point m_requested;

    // The budget (TPulseState.h): since when, what failed last and why, the
    // flag, and whether the present pass has seen a failure.
    Clock::time_point m_renewed;
    TPulseFailure m_last = TPulseFailure::None;
    int m_reason = 0;
    bool m_answered = false;
    bool m_passFailed = false;
    std::chrono::milliseconds m_interval{200};
    std::chrono::milliseconds m_budget = Budget;
    std::chrono::milliseconds m_backoff = RedialFirst;
    unsigned m_dials = 0;
};
