#pragma once

#include "TAlsaCapture.h"
#include "TAuInput.h"
#include "TCaptureFormat.h"
#include "TPulseCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The capture input component. The device list is taken once, at
// construction: "default" first, then the other capture-capable PCMs.
// "default" records from the sound server straight through libpulse when one
// is there at the first BeginReading of a start (NewStart), answering or not,
// for the whole start; other names, and "default" with no server then (no
// socket, connection refused), are ALSA's.
// Settings are read by BeginReading; change them only while the input is
// closed.
//
// One lock covers each operation from entry to return. No operation holds it
// longer than PollingInterval plus LockSlack, whatever a sound server does,
// except a read through a sound server that waits on for ReadAtLeast bytes:
// EndReading, from any thread, ends that wait before it takes the lock.
// EndReading goes before any BeginReading or ReadChunk that waits with it,
// so it returns within one polling interval and LockSlack.
class TDXAudioIn : public TAuInput {
public:
    static constexpr std::size_t MaxDevices = 16;
    // Beyond PollingInterval: collecting, copying, and an answer on its way.
    static constexpr std::chrono::milliseconds LockSlack{50};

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
    // Bytes a read through a sound server waits on for, past PollingInterval,
    // when its sound is late (a far or busy server), until EndReading or the
    // answer limit; 0: none. Whole frames, at most the block.
    unsigned ReadAtLeast = 0;
    std::int64_t SamplesToRead = -1; // frames until end of input; -1: no end
    int RecTime = -1;                // seconds until end of input; -1: no end
    // ms a sound server may go without a complete pass before ReadChunk
    // raises; read at a start's first BeginReading.
    unsigned AnswerLimit = static_cast<unsigned>(TPulseCapture::Budget.count());
    std::function<void()> OnOverrun; // called on the reading thread, lock held

    const std::vector<std::string>& Devices() const noexcept { return m_devices; }

    // The block buffer's size in bytes by the current settings: the most one
    // ReadChunk can hand back.
    std::uint32_t BlockBytes() const noexcept;

    // BeginReading for a reader that nobody stops.
    void BeginReading();
    bool BeginReading(const TStopped& stopped) override;
    void EndReading() noexcept override;
    void ReadChunk(std::uint8_t*& Buffer, std::uint32_t& Bytes) override;
    void NewStart() noexcept override { m_newStart = true; }

private:
    // The settings as a backend opens them.
    TCaptureFormat Format() const noexcept;
    // The lock for BeginReading and ReadChunk, taken once no EndReading waits.
    std::unique_lock<std::mutex> LockAfterEnds();
    void Close() noexcept;
    TCaptureBackend& BackendFor(const std::string& device);

    const std::vector<std::string> m_devices;

    mutable std::mutex m_lock;
    std::condition_variable m_endsDone;
    std::atomic<int> m_endsWaiting{0};
    std::atomic<bool> m_newStart{false}; // taken by the next BeginReading, under the lock
    bool m_busy = false;
    TAlsaCapture m_alsa;
    TPulseCapture m_pulse;                       // its connection outlives the passes
    TCaptureBackend* m_backend = nullptr;        // the open one, or null
    TCaptureBackend* m_defaultBackend = nullptr; // "default"'s this start; null: not decided
    std::unique_ptr<std::uint8_t[]> m_block;
    std::unique_ptr<std::uint8_t[]> m_retiredBlock; // closed, maybe still being read
    std::size_t m_blockSize = 0;
    std::size_t m_readPos = 0;     // first unread byte of the block
    std::size_t m_unread = 0;      // 0: the block is used up
    std::int64_t m_bytesLeft = -1; // until end of input; -1: no end
};
