#pragma once

#include "TCaptureBackend.h"

#include <alsa/asoundlib.h>

#include <memory>
#include <string>
#include <vector>

// Capture straight through ALSA: a hardware PCM, a plugin, or whatever the
// ALSA configuration makes of a name.
class TAlsaCapture : public TCaptureBackend {
public:
    // "default" first when the configuration defines it, then the other
    // capture-capable PCMs, at most maxDevices in all.
    static std::vector<std::string> ListDevices(std::size_t maxDevices);

    void Open(const std::string& device, const TCaptureFormat& format) override;
    std::size_t Collect(std::uint8_t* dest, std::size_t capacity,
                        const std::function<void()>& onOverrun) override;
    void Close() noexcept override { m_pcm.reset(); }

private:
    struct PcmCloser {
        void operator()(snd_pcm_t* pcm) const noexcept;
    };

    std::unique_ptr<snd_pcm_t, PcmCloser> m_pcm;
    std::string m_device;
    std::size_t m_frameBytes = 0;
};
