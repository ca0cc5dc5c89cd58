// Capture straight from a PulseAudio-protocol sound server, for TDXAudioIn's
// "default": the states of TPulseState.h, bounded waits, a budget that only
// a complete pass renews, and a server that restarts within a start dialled
// again.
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

// The server answered the dial and said no: to the authentication (access,
// no key), to the client's name, or with a reply the client cannot take
// (version, protocol). Asking again gets the same answer. No server
// (connection refused), a lost connection and no answer (timeout) are not
// among them: a restarting or hung server gives those.
bool Refusal(int err) {
    switch (err) {
    case PA_ERR_ACCESS:
    case PA_ERR_AUTHKEY:
    case PA_ERR_VERSION:
    case PA_ERR_PROTOCOL:
    case PA_ERR_COMMAND:
    case PA_ERR_INVALID:
    case PA_ERR_NOTSUPPORTED:
    case PA_ERR_NOTIMPLEMENTED:
        return true;
    default:
        return false;
    }
}

} // namespace

TPulseCapture::TPulseCapture()
    : m_loop(pa_mainloop_new(), &pa_mainloop_free) {
    if (!m_loop)
        return;
    pa_mainloop_api* api = pa_mainloop_get_api(m_loop.get());
    m_redial = api->time_new(
        api, nullptr,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            static_cast<TPulseCapture*>(self)->MoveRedial();
        },
        this);
}

TPulseCapture::~TPulseCapture() {
    Drop();
    if (m_redial)
        pa_mainloop_get_api(m_loop.get())->time_free(m_redial);
}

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
        if (m_last == TPulseFailure::Unanswered)
            m_answered = true;
        m_state = m_state == Connecting ? Ready : Request() ? Requested : Failed;
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        if ((m_state == Connecting || m_state == Queued) && Refusal(err)) {
            m_failure = pa_strerror(err);
            Drop();
            m_state = Refused;
            return;
        }
        Fail(TPulseFailure::Gone, err);
        if (m_state == Queued || m_state == Requested || m_state == Recording) {
            Redial();
            m_state = Redialling;
        } else {
            Drop();
            m_state = Disconnected;
        }
        return;
    }
}

void TPulseCapture::MoveStream(pa_stream_state_t state) noexcept {
    using enum TPulseState;
    switch (state) {
    case PA_STREAM_UNCONNECTED:
    case PA_STREAM_CREATING:
        return;
    case PA_STREAM_READY:
        // A confirmation alone renews nothing: a server that crashes after
        // each one must still run out the budget.
        if (m_state != Requested)
            return;
        m_state = Recording;
        return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        // A restarting server may refuse streams until its sources are back,
        // and an unplugged source ends its stream: asked again.
        Fail(TPulseFailure::Ended, pa_context_errno(m_context.get()));
        Redial();
        m_state = Redialling;
        return;
    }
}

void TPulseCapture::MoveRedial() noexcept {
    if (m_state != TPulseState::Redialling)
        return;
    const int err = Dial();
    m_state = TPulseState::Queued;
    if (err != 0)
        MoveContext(PA_CONTEXT_FAILED, err);
}

void TPulseCapture::Start() noexcept {
    SetRedialTimer(nullptr);
    Renew();
    m_dials = 0;
    const int err = Dial();
    m_state = TPulseState::Connecting;
    if (err != 0)
        MoveContext(PA_CONTEXT_FAILED, err);
}

void TPulseCapture::Want() noexcept {
    using enum TPulseState;
    m_passFailed = false;
    switch (m_state) {
    case Disconnected: {
        const int err = Dial();
        m_state = Queued;
        if (err != 0)
            MoveContext(PA_CONTEXT_FAILED, err);
        return;
    }
    case Connecting:
        m_state = Queued;
        return;
    case Ready:
        m_state = Request() ? Requested : Failed;
        return;
    case Queued:
    case Redialling:
    case Requested:
    case Recording:
    case Failed:  // Open unwants first: none of these
    case Refused: // final for the start
        return;
    }
}

void TPulseCapture::Unwant() noexcept {
    using enum TPulseState;
    switch (m_state) {
    case Disconnected:
    case Connecting:
    case Ready:
    case Refused:
        return;
    case Queued:
        m_state = Connecting; // nothing was sent: the dial goes on
        return;
    case Recording:
        pa_stream_disconnect(m_stream.get());
        m_stream.reset();
        m_state = Ready;
        return;
    case Requested:
        // Unconfirmed, a stream cannot be disconnected, and unreferenced it
        // would go on recording: dropping the connection ends it on the
        // server. A request that had no time to be answered is no failure.
        if (Clock::now() - m_requested >= AnswerGrace)
            Fail(TPulseFailure::Unanswered, 0);
        Drop();
        m_state = Disconnected;
        return;
    case Redialling:
        SetRedialTimer(nullptr);
        m_state = Disconnected;
        return;
    case Failed:
        m_state = Disconnected;
        return;
    }
}

bool TPulseCapture::Awaiting() const noexcept {
    using enum TPulseState;
    return m_state == Connecting || m_state == Queued || m_state == Redialling ||
           m_state == Requested;
}

void TPulseCapture::Run(Clock::time_point deadline) noexcept {
    if (!m_loop)
        return;
    for (;;) {
        // A move may queue a stream request or a dial: iterating sends it.
        do {
            if (m_context)
                MoveContext(pa_context_get_state(m_context.get()),
                            pa_context_errno(m_context.get()));
            if (m_stream)
                MoveStream(pa_stream_get_state(m_stream.get()));
        } while (pa_mainloop_iterate(m_loop.get(), 0, nullptr) > 0);
        if (!Awaiting() || Clock::now() >= deadline)
            return;
        const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now());
        if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(m_loop.get()) < 0 || pa_mainloop_dispatch(m_loop.get()) < 0)
            return;
    }
}

int TPulseCapture::Dial() noexcept {
    Drop();
    ++m_dials;
    if (!m_loop)
        return PA_ERR_INTERNAL;
    m_context.reset(NewContext(pa_mainloop_get_api(m_loop.get())));
    if (!m_context)
        return PA_ERR_INTERNAL;
    // No autospawn: with no server running, fail at once and take ALSA. A
    // missing or stale socket fails here already.
    const bool dialled =
        pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
    if (const char* server = pa_context_get_server(m_context.get()))
        m_server = server;
    return dialled ? 0 : pa_context_errno(m_context.get());
}

bool TPulseCapture::Request() noexcept {
    m_requested = Clock::now();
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
        return true;
    m_failure = pa_strerror(pa_context_errno(m_context.get()));
    Drop();
    return false;
}

void TPulseCapture::Drop() noexcept {
    m_stream.reset();
    m_context.reset();
    m_taken = 0;
}

void TPulseCapture::Fail(TPulseFailure failure, int reason) noexcept {
    if (failure != m_last)
        m_answered = false;
    m_last = failure;
    m_reason = reason;
    m_passFailed = true;
}

void TPulseCapture::Redial() noexcept {
    Drop();
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when),
                   static_cast<pa_usec_t>(
                       std::chrono::duration_cast<std::chrono::microseconds>(m_backoff).count()));
    SetRedialTimer(&when);
    m_backoff = std::min(2 * m_backoff, std::max(m_interval, RedialFirst));
}

void TPulseCapture::SetRedialTimer(const timeval* when) noexcept {
    if (m_redial)
        pa_mainloop_get_api(m_loop.get())->time_restart(m_redial, when);
}

void TPulseCapture::Renew() noexcept {
    m_renewed = Clock::now();
    m_last = TPulseFailure::None;
    m_reason = 0;
    m_answered = false;
    m_backoff = RedialFirst;
}

bool TPulseCapture::Connect(std::chrono::milliseconds time,
                            std::chrono::milliseconds budget) noexcept {
    const Clock::time_point deadline = Clock::now() + time + AnswerGrace;
    m_interval = time;
    m_budget = budget;
    Start();
    Run(deadline);
    return m_state != TPulseState::Disconnected || m_reason != PA_ERR_CONNECTIONREFUSED;
}

void TPulseCapture::Open(const std::string& device, const TCaptureFormat& format) {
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
    Want();
    Run(Clock::now()); // the request goes out now
}

void TPulseCapture::Wait(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    // Data sent before the confirmation has been taken in would be dropped,
    // so the loop runs until then; afterwards the data waits in the connection.
    Run(end + AnswerGrace);
    if (m_state != TPulseState::Failed && m_state != TPulseState::Refused)
        std::this_thread::sleep_until(end);
}

void TPulseCapture::Raise() const {
    switch (m_last) {
    case TPulseFailure::Gone:
        throw EAuException(TAuError::ServerGone,
                           {.server = m_server, .system = pa_strerror(m_reason)});
    case TPulseFailure::Ended:
        throw EAuException(
            TAuError::StreamEnded,
            {.device = m_device, .server = m_server, .system = pa_strerror(m_reason)});
    case TPulseFailure::Silent:
        throw EAuException(TAuError::NoSound, {.device = m_device, .server = m_server});
    case TPulseFailure::Unanswered:
        if (m_answered)
            throw EAuException(TAuError::ServerSlow, {.server = m_server});
        break;
    case TPulseFailure::None:
        break;
    }
    throw EAuException(TAuError::NoAnswer, {.server = m_server});
}

std::size_t TPulseCapture::Collect(std::uint8_t* dest, std::size_t capacity,
                                   const std::function<void()>& onOverrun) {
    using enum TPulseState;
    Run(Clock::now());
    switch (m_state) {
    case Failed:
        throw EAuException(TAuError::StreamEnded,
                           {.device = m_device, .server = m_server, .system = m_failure});
    case Refused:
        throw EAuException(TAuError::ServerRefused, {.server = m_server, .system = m_failure});
    case Disconnected:
    case Connecting:
    case Ready:
        throw EAuException(TAuError::NotOpen, {});
    case Queued:
    case Redialling:
    case Requested:
    case Recording:
        break;
    }

    std::size_t filled = 0;
    bool lost = false;
    pa_stream* stream = m_state == Recording ? m_stream.get() : nullptr;
    const std::size_t frameBytes = m_format.FrameBytes();
    const std::size_t room = capacity - capacity % frameBytes;
    while (stream && filled < room) {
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

    // A pass on a stream that stayed confirmed: with data it is complete;
    // with none, the source brought no sound. Digital silence is data.
    const bool whole = m_state == Recording && !m_passFailed;
    if (whole && filled > 0)
        Renew();
    else if (whole)
        Fail(TPulseFailure::Silent, 0);
    m_passFailed = false;
    if (!(whole && filled > 0) && Clock::now() - m_renewed >= m_budget)
        Raise();
    return filled;
}

void TPulseCapture::Close() noexcept {
    m_taken = 0;
    Unwant();
    Run(Clock::now()); // a stream's end goes out now
}
