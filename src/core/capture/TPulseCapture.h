#pragma once

#include "TCaptureBackend.h"
#include "TPulseState.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <memory>
#include <string>

// Capture straight from a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire's pipewire-pulse): one kept connection, a record stream per Open.
// Its states and their moves are in TPulseState.h.
//
// The connection's mainloop has no thread of its own: the caller's thread
// runs it inside each call (TDXAudioIn's lock keeps threads apart), so
// between calls nothing runs, the server's data waits in the connection, and
// a stopped capture wakes nobody. No call waits for the server beyond the
// time it is given plus AnswerGrace; Collect raises once the server has kept
// its answer back for NoAnswerLimit in all since the start.
class TPulseCapture : public TCaptureBackend {
public:
    using Clock = std::chrono::steady_clock;

    // The answer budget: time waited in vain for the server, since a stream
    // was last confirmed or capture last started.
    static constexpr std::chrono::milliseconds NoAnswerLimit{3000};
    // How much longer than its given time a call may run the loop for an
    // answer on its way, so that a short time does not abandon every stream.
    static constexpr std::chrono::milliseconds AnswerGrace{30};
    // Between attempts to reach a server that refuses while it restarts.
    static constexpr std::chrono::milliseconds RedialInterval{20};

    TPulseCapture() = default;
    ~TPulseCapture() override { Disconnect(); }

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // Any state, unchanged: a new budget, and a refusal means no server until one is up.
    void NewStart() noexcept;
    // Any -> Ready, Connecting or Failed (true: a server), Disconnected (false: none).
    bool Connect(std::chrono::milliseconds time) noexcept;
    // Ready, Connecting -> Requested; Failed stays; Disconnected raises. Source or "default".
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Requested -> Recording, Failed or Requested; others unchanged. Sleeps out time.
    void Wait(std::chrono::milliseconds time) override;
    // Recording: the data; Requested: none, raises once the budget is spent; Failed: raises.
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    // Recording -> Ready; Requested -> Connecting or Disconnected; Failed -> Disconnected.
    void Close() noexcept override;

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

    // The one place that moves the state on from what libpulse reports.
    void Advance() noexcept;
    // Runs the loop, advancing, until nothing is awaited or the deadline (now:
    // takes in only what arrived, sends what is queued); accounts the time.
    void Run(Clock::time_point deadline) noexcept;
    // The one place that charges and clears the answer budget.
    void Account(Clock::duration waited, bool newStart = false) noexcept;
    bool Awaiting() const noexcept {
        return m_state == TPulseState::Connecting || m_state == TPulseState::Requested;
    }
    void Dial() noexcept;
    void Refused(int err) noexcept;
    void CreateStream() noexcept;
    void SetFailed(std::string what, int err) noexcept;
    void Disconnect() noexcept;
    std::string Server() const;
    [[noreturn]] void Fail(const std::string& what, int err) const;

    // Declared first, so it outlives the context and stream that run on it.
    std::unique_ptr<pa_mainloop, LoopFree> m_loop;
    std::unique_ptr<pa_context, ContextEnd> m_context;
    std::unique_ptr<pa_stream, StreamUnref> m_stream;
    TPulseState m_state = TPulseState::Disconnected;
    std::string m_failed;       // what failed, for Failed
    int m_error = 0;            // libpulse's reason, for Failed or the last refusal
    bool m_upThisStart = false; // since NewStart: a refusal is then a restart
    Clock::time_point m_dialled;
    Clock::duration m_unanswered{};
    bool m_connectionAnswered = false; // since the budget was cleared: slow, not hung
    std::string m_server;              // as the context reported it
    std::string m_device;
    TCaptureFormat m_format;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
};
