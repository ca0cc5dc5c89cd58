// An ALSA capture PCM ("type tapxrun") that overruns on demand, for testing
// overrun recovery on real ALSA code paths. It delivers 16-bit mono frames
// at the configured rate whose samples count up from 0 since the last
// start, and reports an overrun (-EPIPE) once each time the file named by
// its "trigger" setting appears (it removes the file).
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace {

struct Xrun {
    snd_pcm_ioplug_t io{};
    std::string trigger;
    std::chrono::steady_clock::time_point started;
    snd_pcm_uframes_t delivered = 0; // frames handed out since start
    std::uint16_t next = 0;          // the next sample's value
};

Xrun* Of(snd_pcm_ioplug_t* io) {
    return static_cast<Xrun*>(io->private_data);
}

int Start(snd_pcm_ioplug_t* io) {
    Xrun* x = Of(io);
    x->started = std::chrono::steady_clock::now();
    x->delivered = 0;
    x->next = 0;
    return 0;
}

int Stop(snd_pcm_ioplug_t*) {
    return 0;
}

snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* io) {
    Xrun* x = Of(io);
    if (unlink(x->trigger.c_str()) == 0)
        return -EPIPE;
    const auto elapsed = std::chrono::steady_clock::now() - x->started;
    auto frames = static_cast<snd_pcm_uframes_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * io->rate /
        1000000);
    // Never a whole ring ahead of the reader: ioplug could not tell it apart.
    if (frames >= x->delivered + io->buffer_size)
        frames = x->delivered + io->buffer_size - 1;
    return static_cast<snd_pcm_sframes_t>(frames % io->buffer_size);
}

snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                           snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    Xrun* x = Of(io);
    auto* base = static_cast<char*>(areas[0].addr) + (areas[0].first + areas[0].step * offset) / 8;
    for (snd_pcm_uframes_t i = 0; i < size; ++i) {
        const std::uint16_t sample = x->next++;
        std::memcpy(base + i * areas[0].step / 8, &sample, 2);
    }
    x->delivered += size;
    return static_cast<snd_pcm_sframes_t>(size);
}

int Close(snd_pcm_ioplug_t* io) {
    delete Of(io);
    return 0;
}

const snd_pcm_ioplug_callback_t Callbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = Start;
    c.stop = Stop;
    c.pointer = Pointer;
    c.transfer = Transfer;
    c.close = Close;
    return c;
}();

} // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(tapxrun) {
    (void)root;
    if (stream != SND_PCM_STREAM_CAPTURE)
        return -EINVAL;
    std::string trigger;
    snd_config_iterator_t i;
    snd_config_iterator_t next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* node = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(node, &id) < 0)
            continue;
        if (std::strcmp(id, "comment") == 0 || std::strcmp(id, "type") == 0 ||
            std::strcmp(id, "hint") == 0)
            continue;
        const char* value = nullptr;
        if (std::strcmp(id, "trigger") == 0 && snd_config_get_string(node, &value) == 0) {
            trigger = value;
            continue;
        }
        SNDERR("Unknown field %s", id);
        return -EINVAL;
    }
    if (trigger.empty())
        return -EINVAL;

    auto* x = new Xrun;
    x->trigger = trigger;
    x->io.version = SND_PCM_IOPLUG_VERSION;
    x->io.name = "tapbars test: overrun on demand";
    x->io.callback = &Callbacks;
    x->io.private_data = x;
    if (int err = snd_pcm_ioplug_create(&x->io, name, stream, mode); err < 0) {
        delete x;
        return err;
    }
    const unsigned format = SND_PCM_FORMAT_S16_LE;
    const unsigned access = SND_PCM_ACCESS_RW_INTERLEAVED;
    int err = snd_pcm_ioplug_set_param_list(&x->io, SND_PCM_IOPLUG_HW_ACCESS, 1, &access);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_list(&x->io, SND_PCM_IOPLUG_HW_FORMAT, 1, &format);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(&x->io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 1);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(&x->io, SND_PCM_IOPLUG_HW_RATE, 8000, 8000);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(&x->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 65536);
    if (err >= 0)
        err = snd_pcm_ioplug_set_param_minmax(&x->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 1024);
    if (err < 0) {
        snd_pcm_ioplug_delete(&x->io); // calls Close, which frees x
        return err;
    }
    *pcmp = x->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(tapxrun);
}
