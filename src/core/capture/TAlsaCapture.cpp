// Capture through ALSA, for TDXAudioIn: the device list, a non-blocking PCM
// per pass, and reads that recover from an overrun.
#include "TAlsaCapture.h"

#include "EAuException.h"

#include <algorithm>

namespace {

// Small periods keep the data flowing from a sound server in small steps;
// a period as long as the ring would leave nothing to collect after a poll.
constexpr unsigned PeriodMicroseconds = 20000;

[[noreturn]] void Fail(TAuError code, const std::string& device, int err) {
    throw EAuException(code, {.device = device, .system = snd_strerror(err)});
}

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

struct CharFree {
    void operator()(char* text) const noexcept { free(text); }
};

} // namespace

void TAlsaCapture::PcmCloser::operator()(snd_pcm_t* pcm) const noexcept {
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

std::vector<std::string> TAlsaCapture::ListDevices(std::size_t maxDevices) {
    std::vector<std::string> devices;

    snd_config_t* top = nullptr;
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
    for (void** hint = hints.get(); *hint && devices.size() < maxDevices; ++hint) {
        std::unique_ptr<char, CharFree> name(snd_device_name_get_hint(*hint, "NAME"));
        std::unique_ptr<char, CharFree> ioid(snd_device_name_get_hint(*hint, "IOID"));
        // No IOID means the PCM does both directions.
        if (!name || (ioid && std::string_view(ioid.get()) != "Input"))
            continue;
        if (std::find(devices.begin(), devices.end(), name.get()) == devices.end())
            devices.emplace_back(name.get());
    }
    return devices;
}

void TAlsaCapture::Open(const std::string& device, const TCaptureFormat& format) {
    Close();
    const snd_pcm_format_t sampleFormat = FormatFor(format.bitsPerSample);
    if (sampleFormat == SND_PCM_FORMAT_UNKNOWN)
        throw EAuException(TAuError::BadFormat, {.device = device});

    snd_pcm_t* raw = nullptr;
    // Non-blocking: a busy hardware device must fail, not hang the caller.
    if (int err = snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        err < 0)
        Fail(TAuError::DeviceOpen, device, err);
    std::unique_ptr<snd_pcm_t, PcmCloser> pcm(raw);

    snd_pcm_hw_params_t* rawParams = nullptr;
    if (int err = snd_pcm_hw_params_malloc(&rawParams); err < 0)
        Fail(TAuError::DeviceSetup, device, err);
    std::unique_ptr<snd_pcm_hw_params_t, HwParamsFree> params(rawParams);

    auto check = [&](int err) {
        if (err < 0)
            Fail(TAuError::DeviceSetup, device, err);
    };
    check(snd_pcm_hw_params_any(pcm.get(), params.get()));
    check(snd_pcm_hw_params_set_access(pcm.get(), params.get(), SND_PCM_ACCESS_RW_INTERLEAVED));
    check(snd_pcm_hw_params_set_format(pcm.get(), params.get(), sampleFormat));
    check(snd_pcm_hw_params_set_channels(pcm.get(), params.get(), format.channels));
    check(snd_pcm_hw_params_set_rate(pcm.get(), params.get(), format.sampleRate, 0));
    unsigned periodTime = PeriodMicroseconds;
    int dir = 0;
    // Best effort: a device with a fixed period still captures.
    snd_pcm_hw_params_set_period_time_near(pcm.get(), params.get(), &periodTime, &dir);
    snd_pcm_uframes_t ringFrames = format.framesInBuffer;
    check(snd_pcm_hw_params_set_buffer_size_near(pcm.get(), params.get(), &ringFrames));
    check(snd_pcm_hw_params(pcm.get(), params.get()));
    check(snd_pcm_start(pcm.get()));

    m_pcm = std::move(pcm);
    m_device = device;
    m_frameBytes = format.FrameBytes();
}

std::size_t TAlsaCapture::Collect(std::uint8_t* dest, std::size_t capacity,
                                  const std::function<void()>& onOverrun) {
    // Some PCMs never run out of available frames: stop at capacity.
    const snd_pcm_uframes_t frames = capacity / m_frameBytes;
    snd_pcm_uframes_t filled = 0;
    bool recovered = false;
    while (filled < frames) {
        const snd_pcm_sframes_t got =
            snd_pcm_readi(m_pcm.get(), dest + filled * m_frameBytes, frames - filled);
        if (got == -EAGAIN || got == 0)
            break;
        if (got == -EPIPE || got == -ESTRPIPE || got == -EINTR) {
            // The ring overran (or the system suspended): what it held is
            // gone; restart once and keep what this collection already has.
            if (got == -EPIPE && onOverrun)
                onOverrun();
            if (recovered)
                break;
            recovered = true;
            if (int err = snd_pcm_recover(m_pcm.get(), static_cast<int>(got), 1); err < 0)
                Fail(TAuError::DeviceRead, m_device, err);
            if (int err = snd_pcm_start(m_pcm.get()); err < 0 && err != -EBADFD)
                Fail(TAuError::DeviceRead, m_device, err);
            continue;
        }
        if (got < 0)
            Fail(TAuError::DeviceRead, m_device, static_cast<int>(got));
        filled += static_cast<snd_pcm_uframes_t>(got);
    }
    return filled * m_frameBytes;
}
