#pragma once

#include "TAuError.h"
#include "TCaptureBackend.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

// Capture straight from a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire's pipewire-pulse): a connection per start, a record stream per
// Open.
//
// The state is libpulse's own: the context's and the stream's, each told
// through its state callback, plus whether a stream is wanted (Open to
// Close) and the retry timer. The loop has no thread of its own: the
// caller's thread runs it inside each call (TDXAudioIn's lock keeps threads
// apart), so callbacks run only there, and between calls the server's data
// waits in the connection. No call waits for the server beyond the time it
// is given plus AnswerGrace, except WaitFor, which waits on for late sound
// until the deadline unless ended() holds (Wake makes it look now).
//
// While a stream is wanted, a lost connection is dialled again and a failed
// stream asked for again on the same connection, both by the retry timer:
// RedialFirst after a failure, twice that after the next, up to the start's
// polling interval. A stream still unconfirmed at Close goes with its
// connection, since libpulse cannot end it before the server answers.
//
// Refusals that no restart causes are final: Collect raises them at once.
// Otherwise Collect raises once the deadline (Budget, unless Connect is
// given another) has passed since the start or the last complete pass: a
// stream that stayed confirmed through the pass and brought at least a byte
// (once the deadline has passed, all the bytes WaitFor waited for). A server
// that left a request of tapbars' unanswered for half the deadline is told
// as not answering; one that answers, however late, as slow or silent.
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
    // What a call may spend past its time taking in what has arrived, so
    // that a flood cannot hold it.
    static constexpr std::chrono::milliseconds TakeInMost{5};

    TPulseCapture();
    ~TPulseCapture() override;

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // A new start: a new deadline of budget, and a fresh dial, waited on for
    // at most time, the polling interval. False when no server is there (no
    // socket, or nothing listening on it); a server whose socket takes no
    // more connections is there, and hung.
    bool Connect(std::chrono::milliseconds time,
                 std::chrono::milliseconds budget = Budget) noexcept;
    // Asks for a stream from a source, or "default"; raises for a format
    // the server cannot take.
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Runs the connection for time; returns at once after a final refusal.
    void Wait(std::chrono::milliseconds time) override;
    // A stream confirmed late, or whose sound is still on its way (a far or
    // busy server): runs the connection on until bytes are ready, ended(),
    // the stream's failure, a final refusal, or the deadline. Returns at
    // once for 0 bytes.
    void WaitFor(std::size_t bytes, const std::function<bool()>& ended) override;
    // Any thread: makes a WaitFor under way look at ended() now. Writes to
    // the loop only while a WaitFor waits.
    void Wake() noexcept;
    // The data of a confirmed stream; raises a final refusal, and once the
    // deadline has passed without a complete pass.
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    void Close() noexcept override;

    // libpulse's states; UNCONNECTED where there is no such object.
    pa_context_state_t ContextState() const noexcept;
    pa_stream_state_t StreamState() const noexcept;
    bool Retrying() const noexcept { return m_retryArmed; }
    // Dials since the start, Connect's own included.
    unsigned Dials() const noexcept { return m_dials; }

private:
    struct ContextEnd {
        void operator()(pa_context* context) const noexcept;
    };
    struct StreamEnd {
        void operator()(pa_stream* stream) const noexcept;
    };
    struct OperationEnd {
        void operator()(pa_operation* operation) const noexcept;
    };
    struct Failure {
        TAuError cause = TAuError::NoAnswer;
        int code = 0; // libpulse's error; 0: none
    };

    void OnContextState(pa_context* context) noexcept;
    void OnStreamState(pa_stream* stream) noexcept;
    void OnAnswer(const pa_server_info* info) noexcept;
    void OnRetry() noexcept;
    static int Poll(struct pollfd* fds, unsigned long count, int timeout, void* self) noexcept;

    // Takes in what arrived and sends what is queued, then waits for the
    // server until done() or until, and TakeInMost past it at most; false
    // when the loop failed.
    template <class Done> bool Run(Clock::time_point until, Done done) noexcept;
    // A connection under way: not yet ready, not yet failed.
    bool Dialling() const noexcept;
    void Dial() noexcept;
    void Request() noexcept;
    // Asks the server a question, so that a silent stream tells a hung
    // server from a silent source.
    void Ask() noexcept;
    void HungUp(int code) noexcept;
    // A request of tapbars' went out, or something came from the server.
    void Asked() noexcept;
    void Heard() noexcept;
    // Sets the failure facts, or the final refusal when code is one.
    void Note(TAuError cause, int code) noexcept;
    void Retry() noexcept;
    void Disarm() noexcept;
    // A start, a complete pass: the deadline and the backoff start over.
    void Renew() noexcept;
    TAuError Cause() const noexcept;
    [[noreturn]] void Raise(TAuError cause, int code) const;

    std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> m_loop;
    pa_time_event* m_retry = nullptr; // on m_loop
    // Declared after the loop, so that they go before it.
    std::unique_ptr<pa_context, ContextEnd> m_context;
    std::unique_ptr<pa_stream, StreamEnd> m_stream;
    std::unique_ptr<pa_operation, OperationEnd> m_question;
    bool m_wanted = false;
    bool m_retryArmed = false;
    std::optional<Failure> m_final; // a refusal that asking again cannot change

    // The deadline's facts: since when, the first failure since (its reason
    // goes in the box), the last one and whether it fell in this pass, and
    // since when a request has waited with nothing heard from the server.
    Clock::time_point m_renewed;
    std::optional<Failure> m_first;
    std::optional<TAuError> m_last;
    bool m_passFailed = false;
    std::optional<Clock::time_point> m_unanswered;

    std::string m_server; // as the context reported it
    std::string m_device;
    TCaptureFormat m_format;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
    std::size_t m_least = 0; // the bytes this pass's read waits on for
    Clock::time_point m_requested;
    std::chrono::milliseconds m_interval{200};
    std::chrono::milliseconds m_budget = Budget;
    std::chrono::milliseconds m_backoff = RedialFirst;
    unsigned m_dials = 0;

    // Wake's hand-off: set while a WaitFor waits, and by Wake then.
    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_woken{false};
};
