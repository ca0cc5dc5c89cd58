#pragma once

#include "TAlsaCapture.h"
#include "TAuInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The capture input component. The device list is taken once, at
// construction: "default" first, then the other capture-capable PCMs.
// Settings are read by BeginReading; change them only while the input is
// closed. One lock covers each operation from entry to return.
class TDXAudioIn : public TAuInput {
public:
    static constexpr std::size_t MaxDevices = 16;

    TDXAudioIn();
    ~TDXAudioIn() override;

    TDXAudioIn(const TDXAudioIn&) = delete;
    TDXAudioIn& operator=(const TDXAudioIn&) = delete;

    int DeviceNumber = 0;
    unsigned InSampleRate = 8000;
    unsigned InBitsPerSample = 16;
    unsigned InChannels = 1;
    unsigned FramesInBuffer = 65536; // ring and block buffer, in frames
    unsigned PollingInterval = 100;  // ms a read waits before collecting
    std::int64_t SamplesToRead = -1; // frames until end of input; -1: no end
    int RecTime = -1;                // seconds until end of input; -1: no end
    std::function<void()> OnOverrun; // called on the reading thread, lock held

    const std::vector<std::string>& Devices() const noexcept { return m_devices; }

    void BeginReading() override;
    void EndReading() noexcept override;
    void ReadChunk(std::uint8_t*& Buffer, std::uint32_t& Bytes) override;

private:
    void Close() noexcept;

    const std::vector<std::string> m_devices;

    mutable std::mutex m_lock;
    bool m_busy = false;
    TAlsaCapture m_alsa;
    TCaptureBackend* m_backend = nullptr; // the open one, or null
    std::unique_ptr<std::uint8_t[]> m_block;
    std::unique_ptr<std::uint8_t[]> m_retiredBlock; // closed, maybe still being read
    std::size_t m_blockSize = 0;
    std::size_t m_readPos = 0;     // first unread byte of the block
    std::size_t m_unread = 0;      // 0: the block is used up
    std::int64_t m_bytesLeft = -1; // until end of input; -1: no end
};
