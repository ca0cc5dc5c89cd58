// The capture input component that the window owns and the worker reads:
// settings, one lock per operation, and the block buffer.
#include "TDXAudioIn.h"

#include "EAuException.h"

#include <algorithm>
#include <chrono>

// Besides waiting on for ReadAtLeast, a read may wait AnswerGrace past its
// polling interval for a stream's answer, and each of its three runs of the
// connection (the wait, its grace, the collect) TakeInMost for a flood.
static_assert(TPulseCapture::AnswerGrace + 3 * TPulseCapture::TakeInMost < TDXAudioIn::LockSlack);

TDXAudioIn::TDXAudioIn()
    : m_devices(TAlsaCapture::ListDevices(MaxDevices)) {}

TDXAudioIn::~TDXAudioIn() {
    EndReading();
}

TCaptureFormat TDXAudioIn::Format() const noexcept {
    return {InSampleRate, InBitsPerSample, InChannels, FramesInBuffer};
}

std::uint32_t TDXAudioIn::BlockBytes() const noexcept {
    return static_cast<std::uint32_t>(Format().FrameBytes() * FramesInBuffer);
}

std::unique_lock<std::mutex> TDXAudioIn::LockAfterEnds() {
    std::unique_lock lock(m_lock);
    // The worker calls BeginReading and ReadChunk back to back: without this,
    // it could take the lock again before a waiting Stop gets it.
    m_endsDone.wait(lock, [this] { return m_endsWaiting.load() == 0; });
    return lock;
}

void TDXAudioIn::BeginReading() {
    BeginReading(TStopped{});
}

bool TDXAudioIn::BeginReading(const TStopped& stopped) {
    const std::unique_lock lock = LockAfterEnds();
    // Under the lock that Stop's EndReading takes after setting the flag:
    // once that EndReading has closed the input, this cannot open it again.
    if (stopped && stopped())
        return false;
    if (m_busy)
        throw EAuException(TAuError::Busy, {});
    m_busy = true;
    // Whoever reads calls BeginReading next: the block it last read is done with.
    m_retiredBlock.reset();
    if (m_newStart.exchange(false))
        m_defaultBackend = nullptr;

    if (DeviceNumber < 0 || static_cast<std::size_t>(DeviceNumber) >= m_devices.size()) {
        if (m_devices.empty())
            throw EAuException(TAuError::NoDevices, {});
        throw EAuException(TAuError::NoSuchDevice,
                           {.number = DeviceNumber, .count = static_cast<long>(m_devices.size())});
    }
    const std::string& device = m_devices[static_cast<std::size_t>(DeviceNumber)];
    const TCaptureFormat format = Format();
    if (format.framesInBuffer == 0 || format.FrameBytes() == 0)
        throw EAuException(TAuError::BadFormat, {.device = device});

    const std::size_t blockSize = format.FrameBytes() * format.framesInBuffer;
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize);
    TCaptureBackend& backend = BackendFor(device);
    backend.Open(device, format);

    std::int64_t limit = -1;
    if (SamplesToRead >= 0)
        limit = SamplesToRead;
    if (RecTime >= 0) {
        const std::int64_t frames = std::int64_t{RecTime} * InSampleRate;
        limit = limit < 0 ? frames : std::min(limit, frames);
    }

    m_backend = &backend;
    m_block = std::move(block);
    m_blockSize = blockSize;
    m_readPos = 0;
    m_unread = 0;
    m_bytesLeft = limit < 0 ? -1 : limit * static_cast<std::int64_t>(format.FrameBytes());
    return true;
}

TCaptureBackend& TDXAudioIn::BackendFor(const std::string& device) {
    if (device != "default")
        return m_alsa;
    // A desktop's "default" is its sound server: talk to it directly rather
    // than through an ALSA plugin. Decided once a start, so that a server
    // restarting within it is waited for rather than swapped for ALSA.
    // Connecting happens here, not at construction, so start-up does not
    // wait for a server.
    if (!m_defaultBackend)
        m_defaultBackend = m_pulse.Connect(std::chrono::milliseconds(PollingInterval),
                                           std::chrono::milliseconds(AnswerLimit))
                               ? static_cast<TCaptureBackend*>(&m_pulse)
                               : &m_alsa;
    return *m_defaultBackend;
}

void TDXAudioIn::EndReading() noexcept {
    ++m_endsWaiting;
    // A read waiting on for a far server's bytes sees the count and returns.
    m_pulse.Wake();
    {
        std::lock_guard lock(m_lock);
        --m_endsWaiting;
        Close();
    }
    m_endsDone.notify_all();
}

void TDXAudioIn::Close() noexcept {
    if (m_backend)
        m_backend->Close();
    m_backend = nullptr;
    // Another thread's EndReading must not pull the block from under a reader
    // that is still taking bytes out of it: free it at the next BeginReading.
    if (m_block)
        m_retiredBlock = std::move(m_block);
    m_blockSize = 0;
    m_readPos = 0;
    m_unread = 0;
    m_busy = false;
}

void TDXAudioIn::ReadChunk(std::uint8_t*& Buffer, std::uint32_t& Bytes) {
    const std::unique_lock lock = LockAfterEnds();
    if (!m_busy)
        throw EAuException(TAuError::NotReading, {});
    if (!m_backend)
        throw EAuException(TAuError::NotOpen, {});

    if (m_unread == 0 && m_bytesLeft != 0) {
        m_backend->Wait(std::chrono::milliseconds(PollingInterval));
        // Whole frames that cover ReadAtLeast, and no more than the block.
        const std::size_t frame = Format().FrameBytes();
        const std::size_t least = std::min((std::size_t{ReadAtLeast} + frame - 1) / frame * frame,
                                           m_blockSize - m_blockSize % frame);
        m_backend->WaitFor(least, [this] { return m_endsWaiting.load() > 0; });
        m_readPos = 0;
        m_unread = m_backend->Collect(m_block.get(), m_blockSize, OnOverrun);
    }

    std::size_t count = std::min<std::size_t>(Bytes, m_unread);
    if (m_bytesLeft >= 0)
        count = std::min<std::size_t>(count, static_cast<std::size_t>(m_bytesLeft));
    Buffer = m_block.get() + m_readPos;
    Bytes = static_cast<std::uint32_t>(count);
    m_readPos += count;
    m_unread -= count;
    if (m_bytesLeft >= 0)
        m_bytesLeft -= static_cast<std::int64_t>(count);
}
