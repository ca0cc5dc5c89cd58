#pragma once

#include "TCaptureFormat.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// One way of capturing (ALSA, a sound server). TDXAudioIn holds its lock
// around every call, so a backend needs no lock of its own for them.
class TCaptureBackend {
public:
    virtual ~TCaptureBackend() = default;

    // Opens the device in the given format and starts capturing into a ring
    // of format.framesInBuffer frames. Throws EAuException.
    virtual void Open(const std::string& device, const TCaptureFormat& format) = 0;

    // Lets the capture run for the given time before the next Collect.
    virtual void Wait(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

    // After Wait: lets it run on until bytes are ready to collect, or
    // ended() holds, or the backend gives up (Collect then says why). A
    // backend whose data comes in time returns at once.
    virtual void WaitFor(std::size_t /*bytes*/, const std::function<bool()>& /*ended*/) {}

    // Moves what was captured since the last call, whole frames, at most
    // capacity bytes, to dest; returns the bytes moved. Throws EAuException.
    // onOverrun, when set, hears of the losses a backend can see:
    // TAlsaCapture's of a ring that overran (what it held is gone, capture
    // restarts), TPulseCapture's of a hole in the server's data (skipped).
    // A libpulse stream whose buffer is full drops frames without a hole,
    // and that goes unreported.
    virtual std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                                const std::function<void()>& onOverrun) = 0;

    // Stops capturing and releases the device. Harmless when closed.
    virtual void Close() noexcept = 0;
};
