#pragma once

#include "TCaptureBackend.h"

#include <pulse/pulseaudio.h>

#include <memory>
#include <string>

// Capture straight from a PulseAudio-protocol sound server (PulseAudio, or
// PipeWire's pipewire-pulse). One connection is kept from the first Connect
// until the object goes; every Open makes a new record stream on it, every
// Close ends that stream on the server.
class TPulseCapture : public TCaptureBackend {
public:
    TPulseCapture() = default;
    ~TPulseCapture() override;

    TPulseCapture(const TPulseCapture&) = delete;
    TPulseCapture& operator=(const TPulseCapture&) = delete;

    // True when a sound server answers: the kept connection is up, or a new
    // one is made now. Returns false quickly and quietly when none runs;
    // then no thread or connection is kept.
    bool Connect() noexcept;

    // "default" records from the server's default source; any other name is
    // a source name. Needs Connect first. Returns without waiting for the
    // server to confirm the stream: a refusal surfaces from Collect.
    void Open(const std::string& device, const TCaptureFormat& format) override;
    // Holds the mainloop still while the capture runs: the server's data
    // waits in the connection and is taken in at once by Collect, instead of
    // waking the mainloop thread for every piece the server sends.
    void Wait(std::chrono::milliseconds time) override;
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    void Close() noexcept override;

private:
    struct LoopFree {
        void operator()(pa_threaded_mainloop* loop) const noexcept;
    };
    struct ContextEnd {
        void operator()(pa_context* context) const noexcept;
    };
    struct StreamEnd {
        void operator()(pa_stream* stream) const noexcept;
    };

    // Under the loop's lock: waits (bounded) until the server has confirmed or
    // refused the open stream, or the connection is gone; true unless time ran out.
    bool AwaitAnswer();
    void TakeInWhatArrived();
    void Disconnect() noexcept;
    std::string Server() const;
    [[noreturn]] void Fail(const std::string& what, int err) const;

    // Declared first, so it outlives the context and stream that run on it.
    std::unique_ptr<pa_threaded_mainloop, LoopFree> m_loop;
    std::unique_ptr<pa_context, ContextEnd> m_context; // touched under the loop's lock
    std::unique_ptr<pa_stream, StreamEnd> m_stream;    // touched under the loop's lock
    std::string m_server;                              // as the context reported it
    std::string m_device;
    std::size_t m_frameBytes = 0;
    std::size_t m_taken = 0; // bytes of the current fragment already collected
};
