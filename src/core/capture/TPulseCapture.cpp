// Capture straight from a PulseAudio-protocol sound server, for TDXAudioIn's
// "default": the states of TPulseState.h, and bounded waits.
#include "TPulseCapture.h"

#include "AppIdentity.h"
#include "EAuException.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

namespace {

// The server sends what it captured at least every 20 ms, as the ALSA
// backend's period: a 200 ms read then gets about all of its 1600 frames.
constexpr pa_usec_t FragmentMicroseconds = 20000;

pa_sample_format_t FormatFor(unsigned bits) {
    return bits == 8    ? PA_SAMPLE_U8
           : bits == 16 ? PA_SAMPLE_S16LE
           : bits == 24 ? PA_SAMPLE_S24LE
           : bits == 32 ? PA_SAMPLE_S32LE
                        : PA_SAMPLE_INVALID;
}

pa_sample_spec SpecFor(const TCaptureFormat& format) {
    return {FormatFor(format.bitsPerSample), format.sampleRate,
            static_cast<std::uint8_t>(std::min(format.channels, 255u))};
}

// A connection that tells the server who records, so that volume controls
// show the stream with the program's name and icon.
pa_context* NewContext(pa_mainloop_api* api) {
    const std::unique_ptr<pa_proplist, decltype(&pa_proplist_free)> props(pa_proplist_new(),
                                                                          &pa_proplist_free);
    if (!props)
        return nullptr;
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_NAME, AppIdentity::Name);
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ID, AppIdentity::DesktopId);
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_ICON_NAME, AppIdentity::IconName);
    return pa_context_new_with_proplist(api, AppIdentity::Name, props.get());
}

} // namespace

void TPulseCapture::Advance() noexcept {
    using enum TPulseState;
    if (!m_context || m_state == Failed)
        return;
    const bool connecting = m_state == Connecting || (m_state == Requested && !m_stream);
    switch (pa_context_get_state(m_context.get())) {
    case PA_CONTEXT_UNCONNECTED:
    case PA_CONTEXT_CONNECTING:
    case PA_CONTEXT_AUTHORIZING:
    case PA_CONTEXT_SETTING_NAME:
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        if (connecting && pa_context_errno(m_context.get()) == PA_ERR_CONNECTIONREFUSED)
            Refused(PA_ERR_CONNECTIONREFUSED);
        else
            SetFailed(connecting ? "cannot connect" : "the connection was lost",
                      pa_context_errno(m_context.get()));
        return;
    case PA_CONTEXT_READY:
        m_upThisStart = true;
        if (connecting) {
            m_connectionAnswered = true;
            const char* server = pa_context_get_server(m_context.get());
            m_server = server ? server : "";
        }
        break;
    }
    if (m_state == Connecting)
        m_state = Ready;
    if (m_state == Requested && !m_stream)
        CreateStream();
    if (!m_stream || m_state == Failed)
        return;
    switch (pa_stream_get_state(m_stream.get())) {
    case PA_STREAM_UNCONNECTED:
    case PA_STREAM_CREATING:
        return;
    case PA_STREAM_READY:
        m_state = Recording;
        return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        SetFailed("the capture stream from \"" + m_device + "\" was refused or ended",
                  pa_context_errno(m_context.get()));
        return;
    }
}

void TPulseCapture::Run(Clock::time_point deadline) noexcept {
    const Clock::time_point start = Clock::now();
    for (;;) {
        Advance(); // may queue a stream request: the loop sends it
        while (m_loop && pa_mainloop_iterate(m_loop.get(), 0, nullptr) > 0) {
        }
        Advance();
        const Clock::time_point now = Clock::now();
        if (!Awaiting() || now >= deadline)
            break;
        if (!m_context) {
            std::this_thread::sleep_until(std::min(deadline, m_dialled + RedialInterval));
            if (Clock::now() < deadline)
                Dial();
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - now);
        if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(m_loop.get()) < 0 || pa_mainloop_dispatch(m_loop.get()) < 0)
            break;
    }
    Account(Clock::now() - start);
}

void TPulseCapture::Account(Clock::duration waited, bool newStart) noexcept {
    // Only a stream's answer counts as the server's: a connection may come
    // up while what stands behind it hangs.
    if (newStart || m_state == TPulseState::Recording) {
        m_unanswered = {};
        m_connectionAnswered = false;
    } else if (Awaiting()) {
        m_unanswered += waited;
    }
}

void TPulseCapture::NewStart() noexcept {
    m_upThisStart = false;
    Account({}, true);
}

void TPulseCapture::Dial() noexcept {
    m_dialled = Clock::now();
    std::unique_ptr<pa_mainloop, LoopFree> loop(pa_mainloop_new());
    std::unique_ptr<pa_context, ContextEnd> context(
        loop ? NewContext(pa_mainloop_get_api(loop.get())) : nullptr);
    // No autospawn: with no server running, fail at once and take ALSA. A
    // missing or stale socket fails here already.
    if (!context || pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return Refused(context ? pa_context_errno(context.get()) : PA_ERR_CONNECTIONREFUSED);
    const char* server = pa_context_get_server(context.get());
    m_server = server ? server : "";
    m_context = std::move(context);
    m_loop = std::move(loop);
    if (m_state == TPulseState::Disconnected)
        m_state = TPulseState::Connecting;
}

void TPulseCapture::Refused(int err) noexcept {
    const bool opening = m_state == TPulseState::Requested;
    Disconnect();
    m_error = err;
    // A server up since the start is restarting: Run redials it.
    if (m_upThisStart)
        m_state = opening ? TPulseState::Requested : TPulseState::Connecting;
    else if (opening)
        SetFailed("cannot connect", err);
}

void TPulseCapture::SetFailed(std::string what, int err) noexcept {
    m_state = TPulseState::Failed;
    m_failed = std::move(what);
    m_error = err;
}

void TPulseCapture::Disconnect() noexcept {
    m_stream.reset();
    m_context.reset();
    m_loop.reset();
    m_taken = 0;
    m_state = TPulseState::Disconnected;
}

bool TPulseCapture::Connect(std::chrono::milliseconds time) noexcept {
    const Clock::time_point deadline = Clock::now() + time + AnswerGrace;
    Close();
    Run(Clock::now()); // takes in a hang-up that came while nobody ran the loop
    if (m_state == TPulseState::Failed)
        Disconnect(); // the server died or restarted: start afresh
    if (m_state == TPulseState::Disconnected)
        Dial();
    Run(deadline);
    return m_state != TPulseState::Disconnected;
}

std::string TPulseCapture::Server() const {
    return "Sound server \"" + (m_server.empty() ? std::string("default") : m_server) + "\"";
}

void TPulseCapture::Fail(const std::string& what, int err) const {
    throw EAuException(Server() + ": " + what + ": " + pa_strerror(err));
}

void TPulseCapture::Open(const std::string& device, const TCaptureFormat& format) {
    if (m_state == TPulseState::Requested || m_state == TPulseState::Recording)
        Close();
    const pa_sample_spec sampleSpec = SpecFor(format);
    if (sampleSpec.format == PA_SAMPLE_INVALID || format.channels > PA_CHANNELS_MAX ||
        !pa_sample_spec_valid(&sampleSpec)) {
        Fail("cannot capture " + std::to_string(format.channels) + " channel(s) of " +
                 std::to_string(format.bitsPerSample) + " bits at " +
                 std::to_string(format.sampleRate) + " samples per second from \"" + device + "\"",
             PA_ERR_NOTSUPPORTED);
    }
    if (m_state == TPulseState::Failed)
        return; // Collect says why
    if (m_state == TPulseState::Disconnected)
        throw EAuException("Sound server: not connected, so \"" + device + "\" cannot be opened");
    m_device = device;
    m_format = format;
    m_taken = 0;
    const bool ready = m_state == TPulseState::Ready;
    m_state = TPulseState::Requested;
    if (ready)
        CreateStream(); // else once the connection is up
    Run(Clock::now());  // the request goes out now
}

void TPulseCapture::CreateStream() noexcept {
    const pa_sample_spec sampleSpec = SpecFor(m_format);
    std::unique_ptr<pa_stream, StreamUnref> stream(
        pa_stream_new(m_context.get(), "tapbars capture", &sampleSpec, nullptr));
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(
        std::min(std::size_t{m_format.framesInBuffer} * m_format.FrameBytes(), most));
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize =
        std::min(static_cast<std::uint32_t>(pa_usec_to_bytes(FragmentMicroseconds, &sampleSpec)),
                 attr.maxlength);
    // ADJUST_LATENCY: the source itself runs at the fragment's latency, so
    // data comes in fragsize steps instead of the source's own long ones.
    const char* source = m_device == "default" ? nullptr : m_device.c_str();
    if (!stream ||
        pa_stream_connect_record(stream.get(), source, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
        return SetFailed("cannot capture from \"" + m_device + "\"",
                         pa_context_errno(m_context.get()));
    m_stream = std::move(stream);
}

void TPulseCapture::Wait(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    // Data sent before the confirmation has been taken in would be dropped,
    // so the loop runs until then; afterwards the data waits in the connection.
    Run(end + AnswerGrace);
    std::this_thread::sleep_until(end);
}

std::size_t TPulseCapture::Collect(std::uint8_t* dest, std::size_t capacity,
                                   const std::function<void()>& onOverrun) {
    using enum TPulseState;
    if (m_state != Requested && m_state != Recording && m_state != Failed)
        throw EAuException(Server() + ": no capture stream is open");
    Run(Clock::now());
    if (m_state == Failed)
        Fail(m_failed, m_error);
    if (m_state != Recording) {
        if (m_unanswered < NoAnswerLimit)
            return 0; // not confirmed yet: nothing captured
        const std::string limit = std::to_string(NoAnswerLimit.count() / 1000) + " s";
        if (!m_context)
            throw EAuException(Server() + " went away and has refused to connect again (" +
                               pa_strerror(m_error) + ") for " + limit +
                               ". It may be restarting or stopped: try again once it runs");
        if (m_connectionAnswered)
            throw EAuException(Server() +
                               " is too slow: it took the connection, but confirmed "
                               "no capture stream in the time a read waits, for " +
                               limit + ". It may be overloaded: try again when it is less busy");
        throw EAuException(Server() + " does not answer: no reply to a capture request in " +
                           limit +
                           ". It may be stopped, hung or overloaded: restart it, or try again "
                           "once it answers");
    }

    pa_stream* stream = m_stream.get();
    bool lost = false;
    std::size_t filled = 0;
    const std::size_t frameBytes = m_format.FrameBytes();
    const std::size_t room = capacity - capacity % frameBytes;
    while (filled < room) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            Fail("cannot read the captured data", pa_context_errno(m_context.get()));
        if (bytes == 0)
            break;
        if (!data) {
            // A hole: frames lost on the way. Skipped, not zero-filled, so
            // the block holds only captured bytes; the loss counts as an
            // overrun.
            lost = true;
            pa_stream_drop(stream);
            m_taken = 0;
            continue;
        }
        // A fragment larger than the room left stays queued; the next
        // Collect goes on from m_taken.
        const std::size_t take = std::min(bytes - m_taken, room - filled);
        std::memcpy(dest + filled, static_cast<const std::uint8_t*>(data) + m_taken, take);
        filled += take;
        m_taken += take;
        if (m_taken == bytes) {
            pa_stream_drop(stream);
            m_taken = 0;
        }
    }
    if (lost && onOverrun)
        onOverrun();
    return filled;
}

void TPulseCapture::Close() noexcept {
    using enum TPulseState;
    m_taken = 0;
    if (m_stream)
        Run(Clock::now()); // the confirmation may have come meanwhile
    if (m_state == Recording) {
        pa_stream_disconnect(m_stream.get());
        m_stream.reset();
        m_state = Ready;
        Run(Clock::now()); // sent now; the reply is taken in whenever the loop runs next
    } else if (m_state == Requested && !m_stream) {
        m_state = Connecting; // nothing was sent
    } else if (m_state == Requested || m_state == Failed) {
        // Unconfirmed, a stream cannot be disconnected, and unreferenced it
        // would go on recording: dropping the connection ends it on the server.
        Disconnect();
    }
}
