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
// The connection's mainloop has no thread of its own: the caller's thread
// runs it inside each call (TDXAudioIn's lock keeps threads apart), so
// between calls nothing runs, the server's data waits in the connection, and
// a stopped capture wakes nobody. No call waits for the server beyond the
// time it is given plus AnswerGrace. A server that goes away within a start
// is dialled again; Collect raises once it has left capture unanswered for
// NoAnswerLimit in all since the start or the last confirmed stream.
class TPulseCapture : public TCaptureBackend {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds NoAnswerLimit{3000};
    // How much longer than its given time a call may run the loop for an
    // answer on its way, so that a short time does not abandon every stream.
    static constexpr std::chrono::milliseconds AnswerGrace{30};
    // Between dials to a server that went away, while it restarts.
    static constexpr std::chrono::milliseconds RedialInterval{20};

    TPulseCapture() = default;
    ~TPulseCapture() override { Drop(); }

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // A new start: a new budget, and a fresh dial, waited on for at most
    // time. False when no server is there (no socket, or it refuses).
    bool Connect(std::chrono::milliseconds time) noexcept;
    // Asks for a stream from a source, or "default"; raises for a format
    // the server cannot take.
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Runs the connection for time, then sleeps out the rest; returns at once in Failed.
    void Wait(std::chrono::milliseconds time) override;
    // Recording: the data; waiting for the server: none, and raises once the
    // budget is spent; Failed: raises why.
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    void Close() noexcept override;

    TPulseState State() const noexcept { return m_state; }

private:
    struct LoopFree {
        void operator()(pa_mainloop* loop) const noexcept { pa_mainloop_free(loop); }
    };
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
    // What the server last did while the budget ran: the box names it.
    enum class TSeen {
        Nothing,  // no answer at all
        Gone,     // it hung up or refused the connection
        Refused,  // it refused or ended the stream
        Asked,    // a stream request went unanswered
        Answered, // and then it answered a dial: slow, not hung
    };

    void MoveContext(pa_context_state_t state, int err) noexcept;
    void MoveStream(pa_stream_state_t state) noexcept;
    // Runs the loop, moving the state, until nothing is awaited or the
    // deadline (now: only takes in what arrived and sends what is queued).
    void Run(Clock::time_point deadline) noexcept;
    bool Awaiting() const noexcept;
    void Dial(TPulseState dialling) noexcept;
    // Sends the stream request: Requested, or Failed when it cannot go out.
    TPulseState Request() noexcept;
    void Drop() noexcept;
    [[noreturn]] void RaiseNoAnswer() const;

    // Declared first, so it outlives the context and stream that run on it.
    std::unique_ptr<pa_mainloop, LoopFree> m_loop;
    std::unique_ptr<pa_context, ContextEnd> m_context;
    std::unique_ptr<pa_stream, StreamUnref> m_stream;
    TPulseState m_state = TPulseState::Disconnected;
    std::string m_failure; // the server's reason for Failed
    Clock::time_point m_dialled;
    // The budget: time awaited in vain, and what the server did meanwhile,
    // with its reason.
    Clock::duration m_unanswered{};
    TSeen m_seen = TSeen::Nothing;
    int m_reason = 0;
    std::string m_server; // as the context reported it
    std::string m_device;
    TCaptureFormat m_format;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
};
