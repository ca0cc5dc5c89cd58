/*
 * Captures sound through ALSA and hands it out in blocks of bytes. BeginReading opens and starts
 * the chosen device, ReadChunk sleeps for the polling interval when nothing is left over, has
 * Collect pull frames from the ring into one block, and then gives out pieces of that block until
 * it is used up. EndReading closes the device. The public calls share their state under m_lock,
 * while Open, Close and Collect take no lock and rely on their caller holding it. After
 * BeginReading, even one that threw, EndReading must come before the next BeginReading.
 */
#include "TDXAudioIn.h"

#include "EAuException.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Small periods keep the data flowing from a sound server in small steps;
// a period as long as the ring would leave nothing to collect after a poll.
constexpr unsigned PeriodMicroseconds = 20000;

// For ALSA calls that return a negative error code; snd_strerror turns it into the last part of
// the message.
[[noreturn]] void Fail(const std::string& device, const std::string& what, int err) {
    throw EAuException("Capture device \"" + device + "\": " + what + ": " + snd_strerror(err));
}

[[noreturn]] void Fail(const std::string& device, const std::string& what) {
    throw EAuException("Capture device \"" + device + "\": " + what);
}

// 24 bits maps to the packed three-byte format, so that bits / 8 is the real size of a sample in
// memory, as the frame size in BeginReading assumes. An unsupported width gives UNKNOWN, which
// Open turns into an exception.
snd_pcm_format_t FormatFor(unsigned bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return SND_PCM_FORMAT_U8;
    case 16:
        return SND_PCM_FORMAT_S16_LE;
    case 24:
        return SND_PCM_FORMAT_S24_3LE;
    case 32:
        return SND_PCM_FORMAT_S32_LE;
    default:
        return SND_PCM_FORMAT_UNKNOWN;
    }
}

struct HintsFree {
    void operator()(void** hints) const noexcept { snd_device_name_free_hint(hints); }
};

struct ConfigUnref {
    void operator()(snd_config_t* config) const noexcept { snd_config_unref(config); }
};

struct HwParamsFree {
    void operator()(snd_pcm_hw_params_t* params) const noexcept { snd_pcm_hw_params_free(params); }
};

// ALSA allocates the hint strings with malloc, so they need free rather than delete.
struct CharFree {
    void operator()(char* text) const noexcept { free(text); }
};

} // namespace

// Dropping first stops the capture at once and discards the frames still pending; closing then
// frees the handle.
void TDXAudioIn::PcmCloser::operator()(snd_pcm_t* pcm) const noexcept {
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

TDXAudioIn::TDXAudioIn()
    : m_devices(ListDevices()) {}

TDXAudioIn::~TDXAudioIn() {
    EndReading();
}

// Puts "default" first when the configuration defines it, then adds the hinted PCMs that can
// capture. A failed hint query still returns what was found so far.
std::vector<std::string> TDXAudioIn::ListDevices() {
    std::vector<std::string> devices;

    snd_config_t* top = nullptr;
    // Takes a counted reference to the global configuration, so the tree stays valid during the
    // search; ConfigUnref gives it back.
    if (snd_config_update_ref(&top) >= 0) {
        std::unique_ptr<snd_config_t, ConfigUnref> config(top);
        snd_config_t* node = nullptr;
        if (snd_config_search(config.get(), "pcm.default", &node) >= 0)
            devices.emplace_back("default");
    }

    void** raw = nullptr;
    if (snd_device_name_hint(-1, "pcm", &raw) < 0)
        return devices;
    std::unique_ptr<void*, HintsFree> hints(raw);
    // The hint array ends with a null pointer; MaxDevices bounds the list as well.
    for (void** hint = hints.get(); *hint && devices.size() < MaxDevices; ++hint) {
        std::unique_ptr<char, CharFree> name(snd_device_name_get_hint(*hint, "NAME"));
        std::unique_ptr<char, CharFree> ioid(snd_device_name_get_hint(*hint, "IOID"));
        // No IOID means the PCM does both directions.
        if (!name || (ioid && std::string_view(ioid.get()) != "Input"))
            continue;
        // The hints can name "default" again, and a repeated entry would shift the device numbers
        // after it.
        if (std::find(devices.begin(), devices.end(), name.get()) == devices.end())
            devices.emplace_back(name.get());
    }
    return devices;
}

TDXAudioIn::PcmHandle TDXAudioIn::Open(const std::string& device, unsigned frameBytes) {
    const snd_pcm_format_t format = FormatFor(InBitsPerSample);
    if (format == SND_PCM_FORMAT_UNKNOWN)
        Fail(device, std::to_string(InBitsPerSample) + " bits per sample is not supported");
    // Zero channels would make the frame size 0, by which Collect divides, and zero frames would
    // leave an empty block.
    if (FramesInBuffer == 0 || InChannels == 0)
        Fail(device, "the buffer and the channel count must not be 0");

    snd_pcm_t* raw = nullptr;
    // Non-blocking: a busy hardware device must fail, not hang the caller.
    if (int err = snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        err < 0)
        Fail(device, "cannot open for capture", err);
    // From here the handle has an owner, so every Fail below also closes the device.
    PcmHandle pcm(raw);

    snd_pcm_hw_params_t* rawParams = nullptr;
    if (int err = snd_pcm_hw_params_malloc(&rawParams); err < 0)
        Fail(device, "cannot allocate its parameters", err);
    std::unique_ptr<snd_pcm_hw_params_t, HwParamsFree> params(rawParams);

    auto check = [&](int err, const std::string& what) {
        if (err < 0)
            Fail(device, what, err);
    };
    // Starts from everything the device can do; each call below narrows that set, and nothing
    // reaches the device until snd_pcm_hw_params.
    check(snd_pcm_hw_params_any(pcm.get(), params.get()), "cannot read its capabilities");
    check(snd_pcm_hw_params_set_access(pcm.get(), params.get(), SND_PCM_ACCESS_RW_INTERLEAVED),
          "refuses interleaved access");
    check(snd_pcm_hw_params_set_format(pcm.get(), params.get(), format),
          std::string("refuses the sample format ") + snd_pcm_format_name(format));
    check(snd_pcm_hw_params_set_channels(pcm.get(), params.get(), InChannels),
          "refuses " + std::to_string(InChannels) + " channel(s)");
    // The final 0 asks for exactly this rate, so a device that cannot run at it is refused rather
    // than run at a nearby one.
    check(snd_pcm_hw_params_set_rate(pcm.get(), params.get(), InSampleRate, 0),
          "refuses " + std::to_string(InSampleRate) + " samples per second");
    unsigned periodTime = PeriodMicroseconds;
    int dir = 0;
    // Best effort: a device with a fixed period still captures.
    snd_pcm_hw_params_set_period_time_near(pcm.get(), params.get(), &periodTime, &dir);
    snd_pcm_uframes_t ringFrames = FramesInBuffer;
    check(snd_pcm_hw_params_set_buffer_size_near(pcm.get(), params.get(), &ringFrames),
          "refuses a capture buffer of " + std::to_string(FramesInBuffer) + " frames");
    check(snd_pcm_hw_params(pcm.get(), params.get()), "cannot apply the capture format");
    // The device may settle on another size than the one asked for, so the real one is read back
    // for RingFrames.
    check(snd_pcm_hw_params_get_buffer_size(params.get(), &ringFrames),
          "cannot report its capture buffer");
    m_ringFrames = ringFrames;
    m_frameBytes = frameBytes;
    return pcm;
}

void TDXAudioIn::BeginReading() {
    std::lock_guard lock(m_lock);
    if (m_busy)
        throw EAuException("Capture input is busy: it is already reading");
    // Set before anything can throw: after a failed start, ReadChunk finds m_busy set with no
    // m_pcm and reports that failure.
    m_busy = true;
    // Whoever reads calls BeginReading next: the block it last read is done with.
    m_retiredBlock.reset();

    if (DeviceNumber < 0 || static_cast<std::size_t>(DeviceNumber) >= m_devices.size()) {
        throw EAuException(
            m_devices.empty() ? std::string("No capture device: the sound system lists none")
                              : "No capture device number " + std::to_string(DeviceNumber) +
                                    ": the sound system lists " + std::to_string(m_devices.size()));
    }
    const std::string& device = m_devices[static_cast<std::size_t>(DeviceNumber)];
    // For example, 16 bits and 2 channels give 16 / 8 * 2 = 4 bytes per frame.
    const unsigned frameBytes = InBitsPerSample / 8 * InChannels;

    PcmHandle pcm = Open(device, frameBytes);
    const std::size_t blockSize = std::size_t{frameBytes} * FramesInBuffer;
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize);
    if (int err = snd_pcm_start(pcm.get()); err < 0)
        Fail(device, "cannot start capturing", err);

    // A negative setting means no limit; when both are set the smaller wins. With SamplesToRead
    // 50000 and RecTime 2 at 44100 per second, the limit is min(50000, 88200) = 50000 frames, or
    // 200000 bytes at 4 bytes per frame.
    std::int64_t limit = -1;
    if (SamplesToRead >= 0)
        limit = SamplesToRead;
    if (RecTime >= 0) {
        const std::int64_t frames = std::int64_t{RecTime} * InSampleRate;
        limit = limit < 0 ? frames : std::min(limit, frames);
    }

    // Device errors have thrown by now, while the handle was still local, so m_pcm is set only for
    // a started capture.
    m_pcm = std::move(pcm);
    m_deviceName = device;
    m_block = std::move(block);
    m_blockSize = blockSize;
    m_readPos = 0;
    m_unread = 0;
    m_bytesLeft = limit < 0 ? -1 : limit * frameBytes;
}

void TDXAudioIn::EndReading() noexcept {
    std::lock_guard lock(m_lock);
    Close();
}

// The check on m_block matters when this runs twice: a second call must not replace the retired
// block with null, which would free it under a reader.
void TDXAudioIn::Close() noexcept {
    m_pcm.reset();
    m_deviceName.clear();
    // Another thread's EndReading must not pull the block from under a reader
    // that is still taking bytes out of it: free it at the next BeginReading.
    if (m_block)
        m_retiredBlock = std::move(m_block);
    m_blockSize = 0;
    m_readPos = 0;
    m_unread = 0;
    m_ringFrames = 0;
    m_busy = false;
}

// On entry Bytes is the most the caller wants, on return what it got, which may be 0. Buffer
// points into the shared block, so its bytes hold only until a later call collects again.
void TDXAudioIn::ReadChunk(std::uint8_t*& Buffer, std::uint32_t& Bytes) {
    std::lock_guard lock(m_lock);
    if (!m_busy)
        throw EAuException("Capture input is not reading: call BeginReading first");
    if (!m_pcm)
        throw EAuException("Capture input is not open: BeginReading failed");

    // Once the limit is used up, this neither sleeps nor collects, and the call returns 0 bytes at
    // once. The sleep holds m_lock, so an EndReading from another thread waits for it.
    if (m_unread == 0 && m_bytesLeft != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(PollingInterval));
        Collect();
    }

    // A block of 4096 unread bytes asked for 1000 at a time goes out as four pieces of 1000 and
    // one of 96, with no sleep between them.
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

// Refills the block from its start, so it may run only when m_unread is 0; otherwise bytes not yet
// handed out would be overwritten.
void TDXAudioIn::Collect() {
    const std::string& device = m_deviceName;
    const unsigned frameBytes = m_frameBytes;
    // Moves at most one block: some PCMs never run out of available frames.
    const snd_pcm_uframes_t capacity = m_blockSize / frameBytes;
    snd_pcm_uframes_t filled = 0;
    bool recovered = false;
    while (filled < capacity) {
        const snd_pcm_sframes_t got =
            snd_pcm_readi(m_pcm.get(), m_block.get() + filled * frameBytes, capacity - filled);
        // The device is open in non-blocking mode, so -EAGAIN just means that no more frames are
        // ready.
        if (got == -EAGAIN || got == 0)
            break;
        if (got == -EPIPE || got == -ESTRPIPE || got == -EINTR) {
            // The ring overran (or the system suspended): what it held is
            // gone; restart once and keep what this collection already has.
            if (got == -EPIPE && OnOverrun)
                OnOverrun();
            // A second interruption in the same pass ends it, so a device that keeps overrunning
            // cannot hold the loop.
            if (recovered)
                break;
            recovered = true;
            if (int err = snd_pcm_recover(m_pcm.get(), static_cast<int>(got), 1); err < 0)
                Fail(device, "cannot recover from an overrun", err);
            // Recovery from an overrun leaves the stream prepared but not running. -EBADFD is
            // accepted because a stream that is already running cannot be started again.
            if (int err = snd_pcm_start(m_pcm.get()); err < 0 && err != -EBADFD)
                Fail(device, "cannot restart capturing", err);
            continue;
        }
        if (got < 0)
            Fail(device, "cannot read captured frames", static_cast<int>(got));
        filled += static_cast<snd_pcm_uframes_t>(got);
    }
    m_readPos = 0;
    m_unread = filled * frameBytes;
}

// The ring size the device granted, in frames; 0 after EndReading.
snd_pcm_uframes_t TDXAudioIn::RingFrames() const {
    std::lock_guard lock(m_lock);
    return m_ringFrames;
}
