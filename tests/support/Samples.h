#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Known signals, as the bytes a 16-bit little-endian capture delivers.
namespace Samples {

inline std::vector<std::uint8_t> Bytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int16_t s : samples) {
        const auto u = static_cast<std::uint16_t>(s);
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

// `count` samples where sample k holds 3k + 1 + add: the low bytes at the
// nine tap offsets all differ.
inline std::vector<std::uint8_t> Ramp(std::size_t count = 65536, std::int16_t add = 0) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t k = 0; k < count; ++k)
        samples[k] = static_cast<std::int16_t>(3 * k + 1 + add);
    return Bytes(samples);
}

} // namespace Samples
