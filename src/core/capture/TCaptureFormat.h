#pragma once

#include <cstddef>

// What a capture is opened with: linear PCM, interleaved.
struct TCaptureFormat {
    unsigned sampleRate = 8000;  // frames per second
    unsigned bitsPerSample = 16; // 8: unsigned; 16, 24, 32: signed little-endian
    unsigned channels = 1;
    unsigned framesInBuffer = 0; // room the capture keeps, in frames

    std::size_t FrameBytes() const noexcept { return std::size_t{bitsPerSample} / 8 * channels; }
};
