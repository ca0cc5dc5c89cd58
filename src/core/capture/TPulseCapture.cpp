// Capture straight from a PulseAudio-protocol sound server, for TDXAudioIn's
// "default": the states of TPulseState.h, bounded waits, and a server that
// restarts within a start dialled again.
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

void TPulseCapture::MoveContext(pa_context_state_t state, int err) noexcept {
    using enum TPulseState;
    switch (state) {
    case PA_CONTEXT_UNCONNECTED:
    case PA_CONTEXT_CONNECTING:
    case PA_CONTEXT_AUTHORIZING:
    case PA_CONTEXT_SETTING_NAME:
        return;
    case PA_CONTEXT_READY:
        if (m_state != Connecting && m_state != Queued)
            return;
        if (const char* server = pa_context_get_server(m_context.get()))
            m_server = server;
        // Answering a dial after a stream request went unanswered: slow. A
        // new connection answers for a hang-up, not for a refused stream.
        if (m_seen == TSeen::Asked)
            m_seen = TSeen::Answered;
        else if (m_seen == TSeen::Gone)
            m_seen = TSeen::Nothing;
        m_state = m_state == Queued ? Request() : Ready;
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        const bool wanted = m_state == Queued || m_state == Requested || m_state == Recording;
        Drop();
        m_seen = TSeen::Gone;
        m_reason = err;
        m_state = wanted ? Redialling : Disconnected;
        return;
    }
    }
}

void TPulseCapture::MoveStream(pa_stream_state_t state) noexcept {
    using enum TPulseState;
    switch (state) {
    case PA_STREAM_UNCONNECTED:
    case PA_STREAM_CREATING:
        return;
    case PA_STREAM_READY:
        if (m_state != Requested)
            return;
        m_unanswered = {};
        m_seen = TSeen::Nothing;
        m_state = Recording;
        return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        // A restarting server may refuse streams until its sources are back,
        // and an unplugged source ends its stream: asked again.
        m_seen = TSeen::Refused;
        m_reason = pa_context_errno(m_context.get());
        Drop();
        m_state = Redialling;
        return;
    }
}

bool TPulseCapture::Awaiting() const noexcept {
    using enum TPulseState;
    return m_state == Connecting || m_state == Queued || m_state == Redialling ||
           m_state == Requested;
}

void TPulseCapture::Run(Clock::time_point deadline) noexcept {
    const Clock::time_point start = Clock::now();
    for (;;) {
        // A move may queue a stream request: iterating sends it.
        do {
            if (m_context)
                MoveContext(pa_context_get_state(m_context.get()),
                            pa_context_errno(m_context.get()));
            if (m_stream)
                MoveStream(pa_stream_get_state(m_stream.get()));
        } while (m_loop && pa_mainloop_iterate(m_loop.get(), 0, nullptr) > 0);
        if (!Awaiting() || Clock::now() >= deadline)
            break;
        if (m_state == TPulseState::Redialling) {
            std::this_thread::sleep_until(std::min(deadline, m_dialled + RedialInterval));
            if (Clock::now() < deadline)
                Dial(TPulseState::Queued);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now());
        if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(m_loop.get()) < 0 || pa_mainloop_dispatch(m_loop.get()) < 0)
            break;
    }
    if (Awaiting())
        m_unanswered += Clock::now() - start;
}

void TPulseCapture::Dial(TPulseState dialling) noexcept {
    m_dialled = Clock::now();
    m_loop.reset(pa_mainloop_new());
    m_context.reset(m_loop ? NewContext(pa_mainloop_get_api(m_loop.get())) : nullptr);
    m_state = dialling;
    if (!m_context)
        return MoveContext(PA_CONTEXT_FAILED, PA_ERR_INTERNAL);
    // No autospawn: with no server running, fail at once and take ALSA. A
    // missing or stale socket fails here already.
    const bool dialled =
        pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
    if (const char* server = pa_context_get_server(m_context.get()))
        m_server = server;
    if (!dialled)
        MoveContext(PA_CONTEXT_FAILED, pa_context_errno(m_context.get()));
}

TPulseState TPulseCapture::Request() noexcept {
    const pa_sample_spec sampleSpec = SpecFor(m_format);
    m_stream.reset(pa_stream_new(m_context.get(), "tapbars capture", &sampleSpec, nullptr));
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
    if (m_stream &&
        pa_stream_connect_record(m_stream.get(), source, &attr, PA_STREAM_ADJUST_LATENCY) == 0)
        return TPulseState::Requested;
    m_failure = pa_strerror(pa_context_errno(m_context.get()));
    Drop();
    return TPulseState::Failed;
}

void TPulseCapture::Drop() noexcept {
    m_stream.reset();
    m_context.reset();
    m_loop.reset();
    m_taken = 0;
}

bool TPulseCapture::Connect(std::chrono::milliseconds time) noexcept {
    const Clock::time_point deadline = Clock::now() + time + AnswerGrace;
    Drop();
    m_unanswered = {};
    m_seen = TSeen::Nothing;
    Dial(TPulseState::Connecting);
    Run(deadline);
    return m_state != TPulseState::Disconnected || m_reason != PA_ERR_CONNECTIONREFUSED;
}

void TPulseCapture::Open(const std::string& device, const TCaptureFormat& format) {
    using enum TPulseState;
    Close();
    const pa_sample_spec sampleSpec = SpecFor(format);
    if (sampleSpec.format == PA_SAMPLE_INVALID || format.channels > PA_CHANNELS_MAX ||
        !pa_sample_spec_valid(&sampleSpec)) {
        throw EAuException(
            TAuError::ServerFormat,
            {.device = device, .server = m_server, .system = pa_strerror(PA_ERR_NOTSUPPORTED)});
    }
    m_device = device;
    m_format = format;
    if (m_state == Ready)
        m_state = Request();
    else if (m_state == Connecting)
        m_state = Queued;
    else
        Dial(Queued);
    Run(Clock::now()); // the request goes out now
}

void TPulseCapture::Wait(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    // Data sent before the confirmation has been taken in would be dropped,
    // so the loop runs until then; afterwards the data waits in the connection.
    Run(end + AnswerGrace);
    if (m_state != TPulseState::Failed)
        std::this_thread::sleep_until(end);
}

void TPulseCapture::RaiseNoAnswer() const {
    switch (m_seen) {
    case TSeen::Gone:
        throw EAuException(TAuError::ServerGone,
                           {.server = m_server, .system = pa_strerror(m_reason)});
    case TSeen::Refused:
        throw EAuException(
            TAuError::StreamEnded,
            {.device = m_device, .server = m_server, .system = pa_strerror(m_reason)});
    case TSeen::Answered:
        throw EAuException(TAuError::ServerSlow, {.server = m_server});
    case TSeen::Nothing:
    case TSeen::Asked:
        break;
    }
    throw EAuException(TAuError::NoAnswer, {.server = m_server});
}

std::size_t TPulseCapture::Collect(std::uint8_t* dest, std::size_t capacity,
                                   const std::function<void()>& onOverrun) {
    Run(Clock::now());
    if (m_state == TPulseState::Failed)
        throw EAuException(TAuError::StreamEnded,
                           {.device = m_device, .server = m_server, .system = m_failure});
    if (Awaiting() && m_state != TPulseState::Connecting) {
        if (m_unanswered < NoAnswerLimit)
            return 0; // nothing captured yet
        RaiseNoAnswer();
    }
    if (m_state != TPulseState::Recording)
        throw EAuException(TAuError::NotOpen, {});

    pa_stream* stream = m_stream.get();
    bool lost = false;
    std::size_t filled = 0;
    const std::size_t frameBytes = m_format.FrameBytes();
    const std::size_t room = capacity - capacity % frameBytes;
    while (filled < room) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            throw EAuException(
                TAuError::ServerRead,
                {.server = m_server, .system = pa_strerror(pa_context_errno(m_context.get()))});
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
    Run(Clock::now()); // a confirmation or a hang-up may have come meanwhile
    switch (m_state) {
    case Disconnected:
    case Connecting:
    case Ready:
        return;
    case Queued:
        m_state = Connecting; // nothing was sent: the dial goes on
        return;
    case Recording:
        pa_stream_disconnect(m_stream.get());
        m_stream.reset();
        m_state = Ready;
        Run(Clock::now()); // sent now; the reply is taken in whenever the loop runs next
        return;
    case Requested:
        // Unconfirmed, a stream cannot be disconnected, and unreferenced it
        // would go on recording: dropping the connection ends it on the server.
        if (m_seen == TSeen::Nothing)
            m_seen = TSeen::Asked;
        [[fallthrough]];
    case Redialling:
    case Failed:
        Drop();
        m_state = Disconnected;
        return;
    }
}
