// Capture straight from a PulseAudio-protocol sound server, for TDXAudioIn's
// "default": libpulse's states through its callbacks, bounded waits, one
// deadline that only a complete pass renews, and a server that restarts
// within a start dialled again.
#include "TPulseCapture.h"

#include "AppIdentity.h"
#include "EAuException.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

namespace {

using std::chrono::microseconds;

// The server sends what it captured at least every 20 ms, as the ALSA
// backend's period: a 200 ms read then gets about all of its 1600 frames.
constexpr pa_usec_t FragmentMicroseconds = 20000;

// What a call that runs the loop only to take in and send may spend on it.
constexpr std::chrono::milliseconds DrainLeast{10};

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

// A refusal that asking again gets again, told at once: to the connection
// or to the stream. While a server restarts it answers "connection
// refused", "connection terminated", "no such entity" (its sources not back
// yet) and "input/output error" (pipewire-pulse), never one of these.
std::optional<TAuError> FinalCause(int err) {
    switch (err) {
    case PA_ERR_ACCESS:
    case PA_ERR_AUTHKEY:
        return TAuError::ServerRefused;
    case PA_ERR_VERSION:
    case PA_ERR_PROTOCOL:
    case PA_ERR_COMMAND:
    case PA_ERR_INVALID:
    case PA_ERR_NOTSUPPORTED:
    case PA_ERR_NOTIMPLEMENTED:
        return TAuError::ServerIncompatible;
    default:
        return std::nullopt;
    }
}

} // namespace

void TPulseCapture::ContextEnd::operator()(pa_context* context) const noexcept {
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

// A stream still unconfirmed cannot be disconnected: its connection must go
// too, or it goes on recording.
void TPulseCapture::StreamEnd::operator()(pa_stream* stream) const noexcept {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_READY)
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

TPulseCapture::TPulseCapture()
    : m_loop(pa_mainloop_new(), &pa_mainloop_free) {
    if (!m_loop)
        return;
    pa_mainloop_api* api = pa_mainloop_get_api(m_loop.get());
    m_retry = api->time_new(
        api, nullptr,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            static_cast<TPulseCapture*>(self)->OnRetry();
        },
        this);
}

TPulseCapture::~TPulseCapture() {
    m_stream.reset();
    m_context.reset();
    if (m_retry)
        pa_mainloop_get_api(m_loop.get())->time_free(m_retry);
}

pa_context_state_t TPulseCapture::ContextState() const noexcept {
    return m_context ? pa_context_get_state(m_context.get()) : PA_CONTEXT_UNCONNECTED;
}

pa_stream_state_t TPulseCapture::StreamState() const noexcept {
    return m_stream ? pa_stream_get_state(m_stream.get()) : PA_STREAM_UNCONNECTED;
}

void TPulseCapture::OnContextState() noexcept {
    switch (ContextState()) {
    case PA_CONTEXT_UNCONNECTED:
    case PA_CONTEXT_CONNECTING:
    case PA_CONTEXT_AUTHORIZING:
    case PA_CONTEXT_SETTING_NAME:
        return;
    case PA_CONTEXT_READY:
        if (const char* server = pa_context_get_server(m_context.get()))
            m_server = server;
        if (m_last == TAuError::ServerSlow)
            m_answered = true;
        if (m_wanted && !m_stream && !m_final)
            Request();
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        HungUp(pa_context_errno(m_context.get()));
        return;
    }
}

void TPulseCapture::OnStreamState() noexcept {
    switch (StreamState()) {
    case PA_STREAM_UNCONNECTED:
    case PA_STREAM_CREATING:
    case PA_STREAM_READY:
        return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        // Refused (a restarting server's sources not back yet) or ended (an
        // unplugged source): asked for again on the same connection.
        Note(TAuError::StreamEnded, pa_context_errno(m_context.get()));
        m_stream.reset();
        m_taken = 0;
        Retry();
        return;
    }
}

void TPulseCapture::OnRetry() noexcept {
    m_retryArmed = false;
    if (!m_wanted || m_final)
        return;
    if (!m_context)
        Dial();
    else if (ContextState() == PA_CONTEXT_READY && !m_stream)
        Request();
}

void TPulseCapture::HungUp(int code) noexcept {
    // The server keeps the name that the dial or the connection gave: after
    // a refusal libpulse names the last address it tried, not the user's.
    Note(TAuError::ServerGone, code);
    m_stream.reset();
    m_context.reset();
    m_taken = 0;
    Retry();
}

void TPulseCapture::Note(TAuError cause, int code) noexcept {
    if (const auto final = FinalCause(code)) {
        m_final = Failure{*final, code};
        return;
    }
    if (!m_first)
        m_first = Failure{cause, code};
    m_answered = false; // a dial answered before this failure tells nothing of it
    m_last = cause;
    m_failedAt = Clock::now();
}

void TPulseCapture::Retry() noexcept {
    if (!m_wanted || m_final || !m_retry)
        return;
    timeval when{};
    pa_timeval_add(
        pa_gettimeofday(&when),
        static_cast<pa_usec_t>(std::chrono::duration_cast<microseconds>(m_backoff).count()));
    pa_mainloop_get_api(m_loop.get())->time_restart(m_retry, &when);
    m_retryArmed = true;
    m_backoff = std::min(2 * m_backoff, std::max(m_interval, RedialFirst));
}

void TPulseCapture::Disarm() noexcept {
    if (m_retry)
        pa_mainloop_get_api(m_loop.get())->time_restart(m_retry, nullptr);
    m_retryArmed = false;
}

void TPulseCapture::Dial() noexcept {
    m_stream.reset();
    m_context.reset();
    m_taken = 0;
    ++m_dials;
    pa_context* context = m_loop ? NewContext(pa_mainloop_get_api(m_loop.get())) : nullptr;
    if (!context) {
        m_final = Failure{TAuError::ClientFault, PA_ERR_INTERNAL};
        return;
    }
    m_context.reset(context);
    pa_context_set_state_callback(
        context,
        [](pa_context*, void* self) { static_cast<TPulseCapture*>(self)->OnContextState(); }, this);
    // No autospawn: with no server running, fail at once and take ALSA. A
    // missing or stale socket fails here already, told through the callback
    // or, where libpulse did not get that far, by the return.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 &&
        m_context.get() == context)
        HungUp(pa_context_errno(context));
    else if (m_context)
        if (const char* server = pa_context_get_server(m_context.get()))
            m_server = server;
}

void TPulseCapture::Request() noexcept {
    m_requested = Clock::now();
    const pa_sample_spec sampleSpec = SpecFor(m_format);
    pa_stream* stream = pa_stream_new(m_context.get(), "tapbars capture", &sampleSpec, nullptr);
    if (!stream) {
        m_final = Failure{TAuError::ClientFault, pa_context_errno(m_context.get())};
        return;
    }
    m_stream.reset(stream);
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* self) { static_cast<TPulseCapture*>(self)->OnStreamState(); },
        this);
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
    if (pa_stream_connect_record(stream, source, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
        // libpulse would not send it: the request itself is at fault.
        m_final = Failure{TAuError::ClientFault, pa_context_errno(m_context.get())};
        m_stream.reset();
    }
}

bool TPulseCapture::Awaiting() const noexcept {
    if (m_final)
        return false;
    const pa_context_state_t context = ContextState();
    if (m_context && context != PA_CONTEXT_READY)
        return true;
    return m_wanted && (m_retryArmed || (m_stream && StreamState() != PA_STREAM_READY));
}

void TPulseCapture::Drain(Clock::time_point until) noexcept {
    // What arrived may take more than one dispatch to take in, and a
    // callback may queue a request: iterated while there is work, until the
    // call's own time, DrainLeast at least, and AnswerGrace at most, so that
    // a flood cannot hold the caller.
    const Clock::time_point now = Clock::now();
    const Clock::time_point limit = std::min(std::max(until, now + DrainLeast), now + AnswerGrace);
    while (pa_mainloop_iterate(m_loop.get(), 0, nullptr) > 0 && Clock::now() < limit) {
    }
}

template <class Done> bool TPulseCapture::Run(Clock::time_point until, Done done) noexcept {
    if (!m_loop)
        return false;
    for (;;) {
        Drain(until);
        const Clock::time_point now = Clock::now();
        if (done() || now >= until)
            return true;
        // A timeout in µs as libpulse takes it: an int, so at most ~35 min.
        const auto left = std::clamp(std::chrono::ceil<microseconds>(until - now), microseconds{0},
                                     microseconds{std::numeric_limits<int>::max()});
        if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(m_loop.get()) < 0 || pa_mainloop_dispatch(m_loop.get()) < 0)
            return false;
    }
}

void TPulseCapture::Renew() noexcept {
    m_renewed = Clock::now();
    m_first.reset();
    m_last.reset();
    m_answered = false;
    m_backoff = RedialFirst;
}

bool TPulseCapture::Connect(std::chrono::milliseconds time,
                            std::chrono::milliseconds budget) noexcept {
    m_interval = time;
    m_budget = budget;
    m_wanted = false;
    m_final.reset();
    Disarm();
    Renew();
    m_dials = 0;
    if (!m_loop) {
        m_final = Failure{TAuError::ClientFault, PA_ERR_INTERNAL};
        return true; // a server may well be there: the box says what went wrong
    }
    Dial();
    Run(Clock::now() + time + AnswerGrace, [this] { return !Awaiting(); });
    const bool noServer =
        !m_context && !m_final && m_first && m_first->code == PA_ERR_CONNECTIONREFUSED;
    return !noServer;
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
    m_wanted = true;
    m_opened = Clock::now();
    m_least = 0;
    if (m_final)
        return;
    if (!m_context)
        Dial();
    else if (ContextState() == PA_CONTEXT_READY)
        Request();
    Run(Clock::now(), [] { return true; }); // the request goes out now
}

void TPulseCapture::Wait(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    // The loop runs all along, so that a stream that fails is asked for
    // again within the pass; an answer on its way gets AnswerGrace more.
    if (!Run(end, [this] { return m_final.has_value(); }) && !m_final)
        std::this_thread::sleep_until(end); // the loop failed: Collect's deadline says so
    Run(end + AnswerGrace, [this] { return !Awaiting(); });
}

void TPulseCapture::WaitFor(std::size_t bytes, const std::function<bool()>& ended) {
    m_least = bytes;
    const auto has = [&](std::size_t least) {
        if (StreamState() != PA_STREAM_READY)
            return false;
        // A buffer smaller than the bytes asked for holds only whole
        // fragments: what it surely can is enough.
        if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(m_stream.get());
            attr && attr->maxlength > attr->fragsize)
            least = std::min<std::size_t>(least, attr->maxlength - attr->fragsize);
        const std::size_t readable = pa_stream_readable_size(m_stream.get());
        return readable != static_cast<std::size_t>(-1) && readable >= least;
    };
    const auto ready = [&] { return has(bytes); };
    // Nothing yet: whether the server still answers tells a silent source
    // or a stalled stream from a hung server, should the deadline come.
    if (!has(std::max<std::size_t>(bytes, 1)))
        Ask();
    if (ready())
        return;
    // Only while the stream is on its way, asked for or to be asked for
    // once the dial is answered: one that failed is asked for again by the
    // next pass, as a lost connection is dialled.
    const auto onItsWay = [&] {
        return m_stream || (m_context && ContextState() != PA_CONTEXT_READY);
    };
    Run(m_renewed + m_budget, [&] { return m_final || !onItsWay() || ended() || ready(); });
}

void TPulseCapture::Ask() noexcept {
    if (ContextState() != PA_CONTEXT_READY)
        return;
    m_answered = false;
    if (pa_operation* question = pa_context_get_server_info(
            m_context.get(),
            [](pa_context*, const pa_server_info*, void* self) {
                static_cast<TPulseCapture*>(self)->m_answered = true;
            },
            this))
        pa_operation_unref(question);
}

void TPulseCapture::Wake() noexcept {
    if (m_loop)
        pa_mainloop_wakeup(m_loop.get());
}

TAuError TPulseCapture::Cause() const noexcept {
    const bool passFailed = m_last && m_failedAt >= m_opened;
    // Whether the server answered since the read began to wait on, or a dial
    // since the last failure, tells a silent source or a stalled stream from
    // a hung server.
    if (StreamState() == PA_STREAM_READY && !passFailed)
        return m_answered ? TAuError::NoSound : TAuError::NoAnswer;
    if (!m_last || *m_last == TAuError::ServerSlow)
        return m_answered ? TAuError::ServerSlow : TAuError::NoAnswer;
    return *m_last;
}

void TPulseCapture::Raise(TAuError cause, int code) const {
    TAuErrorArgs args{.server = m_server};
    if (cause != TAuError::ServerGone && cause != TAuError::NoAnswer &&
        cause != TAuError::ServerSlow && cause != TAuError::ServerRefused &&
        cause != TAuError::ServerIncompatible)
        args.device = m_device;
    if (code != 0)
        args.system = pa_strerror(code);
    throw EAuException(cause, std::move(args));
}

std::size_t TPulseCapture::Collect(std::uint8_t* dest, std::size_t capacity,
                                   const std::function<void()>& onOverrun) {
    Run(Clock::now(), [] { return true; });
    if (m_final)
        Raise(m_final->cause, m_final->code);
    if (!m_wanted)
        throw EAuException(TAuError::NotOpen, {});

    std::size_t filled = 0;
    bool lost = false;
    pa_stream* stream = StreamState() == PA_STREAM_READY ? m_stream.get() : nullptr;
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

    // Complete: the stream stayed confirmed through the pass and brought
    // data. Digital silence is data.
    // A read that waited out the deadline short of its bytes is none.
    const bool passFailed = m_last && m_failedAt >= m_opened;
    const bool deadline = Clock::now() - m_renewed >= m_budget;
    if (stream && filled > 0 && !passFailed && (filled >= m_least || !deadline)) {
        Renew();
        return filled;
    }
    if (deadline)
        Raise(Cause(), m_first ? m_first->code : 0);
    return filled;
}

void TPulseCapture::Close() noexcept {
    m_wanted = false;
    Disarm();
    m_taken = 0;
    if (m_stream && StreamState() != PA_STREAM_READY && StreamState() != PA_STREAM_FAILED &&
        StreamState() != PA_STREAM_TERMINATED) {
        // Unconfirmed: it goes with its connection. A request that had no
        // time to be answered is no failure.
        if (Clock::now() - m_requested >= AnswerGrace)
            Note(TAuError::ServerSlow, 0);
        m_stream.reset();
        m_context.reset();
    }
    m_stream.reset();
    Run(Clock::now(), [] { return true; }); // a stream's end goes out now
}
