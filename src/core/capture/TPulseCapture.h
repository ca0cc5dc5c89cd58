#pragma once

#include "TCaptureBackend.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <memory>
#include <string>

// Capture straight from a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire's pipewire-pulse). One connection is kept from the first Connect
// until the object goes, the server hangs up, or Close drops it to end a
// stream the server has not confirmed; every Open makes a new record stream
// on it, every Close ends that stream on the server.
//
// The connection's mainloop has no thread of its own: the caller's thread
// runs it inside each call, and TDXAudioIn's lock keeps calls from two
// threads apart. Between calls nothing runs, so the server's data waits in
// the connection until Collect takes it in at once, and a stopped capture
// wakes nobody.
//
// No call waits for the server beyond the time it is given (and
// AnswerGrace): a server that takes the socket but does not answer
// (stopped, deadlocked, swapped out) costs each call at most that, and
// Collect raises once it has gone unanswered for NoAnswerLimit in all.
class TPulseCapture : public TCaptureBackend {
public:
    using Clock = std::chrono::steady_clock;

    // Waiting for the server's answer longer than this, summed over the
    // calls that waited in vain since a stream was last answered, ends the
    // capture with an error.
    static constexpr std::chrono::milliseconds NoAnswerLimit{3000};
    // How much longer than its given time a call may run the loop for an
    // answer on its way, so that a short time does not abandon every stream.
    static constexpr std::chrono::milliseconds AnswerGrace{30};

    TPulseCapture() = default;
    ~TPulseCapture() override;

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // True when a sound server is there: the kept connection is up, or one
    // is made or under way after time (plus AnswerGrace) at most; a server
    // that took the socket but has not answered yet counts. False when none
    // is (no socket, connection refused), at once on a local socket; then
    // no connection is kept.
    bool Connect(std::chrono::milliseconds time) noexcept;

    // "default" records from the server's default source; any other name is
    // a source name. Needs Connect first. Sends the request, or keeps it
    // until the connection is up, and returns without waiting for the
    // server: a refusal surfaces from Collect.
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Runs the loop until the server has answered the open request, for
    // time (plus AnswerGrace) at most, and sleeps out the rest of time.
    void Wait(std::chrono::milliseconds time) override;
    // Never waits for the server.
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    // Ends the stream on the server without waiting for it. A stream the
    // server has not confirmed cannot be ended that way: the connection is
    // dropped instead, which ends it too, and the next Connect makes a new one.
    void Close() noexcept override;

private:
    struct LoopFree {
        void operator()(pa_mainloop* loop) const noexcept { pa_mainloop_free(loop); }
    };
    struct ContextEnd {
        void operator()(pa_context* context) const noexcept;
    };
    struct StreamEnd {
        void operator()(pa_stream* stream) const noexcept;
    };

    // True once the server has answered all that was asked of it: the
    // connection is up (or gone) and the open stream, if any, confirmed or
    // refused. Sends a kept open request once the connection is up.
    bool Answered();
    // Runs the loop until Answered() or the deadline; time spent waiting in
    // vain counts towards NoAnswerLimit, an answer starts the count afresh.
    bool AwaitAnswer(Clock::time_point deadline);
    void CreateStream();
    // Runs the loop for what is already there, without blocking: requests
    // go out, whatever the server sent is taken in.
    void TakeInWhatArrived();
    void Disconnect() noexcept;
    std::string Server() const;
    [[noreturn]] void Fail(const std::string& what, int err) const;

    // Declared first, so it outlives the context and stream that run on it.
    std::unique_ptr<pa_mainloop, LoopFree> m_loop;
    std::unique_ptr<pa_context, ContextEnd> m_context;
    std::unique_ptr<pa_stream, StreamEnd> m_stream;
    bool m_openPending = false; // Open came before the connection was up
    std::string m_server;       // as the context reported it
    std::string m_device;
    TCaptureFormat m_format;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
    Clock::duration m_unanswered{};
};
