#pragma once

#include "Unit2.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"

#include <cstdint>
#include <string>
#include <vector>

// Driving a capture input by hand, as the worker would.
namespace CaptureCalls {

// 8000 Hz mono 16-bit, with the given ring and polling interval; a read
// through a sound server waits on for readAtLeast bytes (the window's: to
// the farthest tap).
inline void Configure(TDXAudioIn& input, unsigned framesInBuffer, unsigned pollingInterval,
                      unsigned readAtLeast = TMyThread::ReachBytes) {
    input.InSampleRate = 8000;
    input.InBitsPerSample = 16;
    input.InChannels = 1;
    input.FramesInBuffer = framesInBuffer;
    input.PollingInterval = pollingInterval;
    input.ReadAtLeast = readAtLeast;
}

// One pass: close, reopen, read one block; a copy of what it brought.
inline std::vector<std::uint8_t> RunPass(TDXAudioIn& input) {
    input.EndReading();
    input.BeginReading();
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = input.BlockBytes();
    input.ReadChunk(buffer, bytes);
    return {buffer, buffer + bytes};
}

// The message of the EAuException that f throws.
template <class F> std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const EAuException& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

} // namespace CaptureCalls
