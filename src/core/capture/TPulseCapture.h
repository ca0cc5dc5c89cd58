#pragma once

#include "TCaptureBackend.h"

#include <pulse/pulseaudio.h>

#include <memory>
#include <string>

// Capture straight from a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire's pipewire-pulse). One connection is kept from the first Connect
// until the object goes; every Open makes a new record stream on it, every
// Close ends that stream on the server.
//
// The connection's mainloop has no thread of its own: the caller's thread
// runs it inside each call, and TDXAudioIn's lock keeps calls from two
// threads apart. Between calls nothing runs, so the server's data waits in
// the connection until Collect takes it in at once, and a stopped capture
// wakes nobody.
class TPulseCapture : public TCaptureBackend {
public:
    TPulseCapture() = default;
    ~TPulseCapture() override;

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // True when a sound server answers: the kept connection is up, or a new
    // one is made now. Returns false quickly and quietly when none runs;
    // then no connection is kept.
    bool Connect() noexcept;

    // "default" records from the server's default source; any other name is
    // a source name. Needs Connect first. Sends the request but returns
    // without waiting for the server to confirm the stream: a refusal
    // surfaces from Collect.
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Runs the loop until the server has answered the open request, then
    // sleeps out the rest of the time.
    void Wait(std::chrono::milliseconds time) override;
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    // Asks the server to end the stream and sends that at once; waits only
    // for a stream the server has not confirmed yet (bounded).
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

    // Runs the loop (bounded) until the server has confirmed or refused the
    // open stream, or the connection is gone; true unless time ran out.
    bool AwaitAnswer();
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
    std::string m_server; // as the context reported it
    std::string m_device;
    std::size_t m_frameBytes = 0;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
};
