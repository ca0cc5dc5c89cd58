// Capture straight from a PulseAudio-protocol sound server, for TDXAudioIn's
// "default": libpulse's states through its callbacks, bounded waits, one
// deadline that only a complete pass renews, and a server that restarts
// within a start dialled again.
#include "TPulseCapture.h"

#include "AppIdentity.h"
#include "EAuException.h"
#include "ServerSocket.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#include <poll.h>

namespace {

using std::chrono::microseconds;

// The server sends what it captured at least every 20 ms, as the ALSA
// backend's period: a 200 ms read then gets about all of its 1600 frames.
constexpr pa_usec_t FragmentMicroseconds = 20000;

// How often a read that waits on asks the server again, once answered: a
// far server's answers then come at most a round trip and this apart.
constexpr std::chrono::milliseconds AskEvery{250};

// How often a pass's wait looks at a confirmed stream: its sound waits in
// the connection meanwhile.
constexpr std::chrono::milliseconds Glance{100};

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
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_READY)
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

// Its answer, coming later, finds no one.
void TPulseCapture::OperationEnd::operator()(pa_operation* operation) const noexcept {
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

TPulseCapture::TPulseCapture()
    : m_loop(pa_mainloop_new(), &pa_mainloop_free) {
    if (!m_loop)
        return;
    pa_mainloop_set_poll_func(m_loop.get(), &TPulseCapture::Poll, this);
    pa_mainloop_api* api = pa_mainloop_get_api(m_loop.get());
    m_retry = api->time_new(
        api, nullptr,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            static_cast<TPulseCapture*>(self)->OnRetry();
        },
        this);
}

TPulseCapture::~TPulseCapture() {
    m_question.reset();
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

void TPulseCapture::OnContextState(pa_context* context) noexcept {
    assert(context == m_context.get());
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_UNCONNECTED:
    case PA_CONTEXT_CONNECTING:
    case PA_CONTEXT_AUTHORIZING: // the socket took the dial; the server has not spoken
        return;
    case PA_CONTEXT_SETTING_NAME:
        Heard();
        return;
    case PA_CONTEXT_READY:
        if (const char* server = pa_context_get_server(context))
            m_server = server;
        if (m_wanted && !m_stream && !m_final)
            Request();
        Heard();
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: // only after a disconnect, which drops the callback first
        HungUp(pa_context_errno(context));
        return;
    }
}

void TPulseCapture::OnStreamState(pa_stream* stream) noexcept {
    assert(stream == m_stream.get());
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_UNCONNECTED:
    case PA_STREAM_CREATING:
        return;
    case PA_STREAM_READY:
        Heard();
        return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: {
        // Refused (a restarting server's sources not back yet) or ended (an
        // unplugged source): asked for again on the same connection. (A
        // connection that goes down drops the stream in its own callback.)
        const int code = pa_context_errno(m_context.get());
        m_stream.reset();
        m_taken = 0;
        if (code == PA_ERR_TIMEOUT) {
            // libpulse gave up waiting: no reason of the server's. Whether
            // its questions are answered tells slow from hung.
            Note(TAuError::NoAnswer, 0);
        } else {
            Heard();
            Note(TAuError::StreamEnded, code);
        }
        Retry();
        return;
    }
    }
}

void TPulseCapture::OnAnswer(const pa_server_info* info) noexcept {
    // Answered: nothing left to cancel, and libpulse holds it until this returns.
    pa_operation_unref(m_question.release());
    if (info) // null: libpulse timed the question out
        Heard();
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

int TPulseCapture::Poll(struct pollfd* fds, unsigned long count, int timeout, void* self) noexcept {
    // A Wake that came after the caller last looked, and before libpulse
    // emptied its wake-up pipe, is not lost: the caller looks again.
    if (static_cast<TPulseCapture*>(self)->m_woken.exchange(false))
        timeout = 0;
    return poll(fds, count, timeout);
}

void TPulseCapture::Asked() noexcept {
    if (!m_unanswered)
        m_unanswered = Clock::now();
}

void TPulseCapture::Heard() noexcept {
    // What is still asked for waits from now on. A stream the server is slow
    // to confirm is not a silence: the questions tell.
    const bool waiting = Dialling() || m_question;
    m_unanswered = waiting ? std::optional(Clock::now()) : std::nullopt;
}

bool TPulseCapture::Dialling() const noexcept {
    // A failed connection is dropped in its own callback.
    return m_context && pa_context_get_state(m_context.get()) != PA_CONTEXT_READY;
}

void TPulseCapture::HungUp(int code) noexcept {
    // The server keeps the name that the dial or the connection gave: after
    // a refusal libpulse names the last address it tried, not the user's.
    const std::string listening =
        code == PA_ERR_CONNECTIONREFUSED
            ? ServerSocket::Listening(pa_context_get_server(m_context.get()))
            : std::string();
    if (!listening.empty())
        m_server = "unix:" + listening;
    if (code == PA_ERR_TIMEOUT || !listening.empty()) {
        // libpulse gave up waiting, or a hung server's socket took no more
        // connections: the server is there and says nothing. Whether its
        // questions are answered tells slow from hung.
        Note(TAuError::NoAnswer, 0);
    } else {
        Note(TAuError::ServerGone, code);
        m_unanswered.reset(); // what was asked got an answer: nobody is there
    }
    m_question.reset();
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
    m_last = cause;
    m_passFailed = true;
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
    m_question.reset();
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
        [](pa_context* c, void* self) { static_cast<TPulseCapture*>(self)->OnContextState(c); },
        this);
    Asked();
    // No autospawn: with no server running, fail at once and take ALSA. A
    // missing or stale socket fails here already, told through the callback
    // or, where libpulse did not get that far, by the return.
    const bool sent = pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    if (m_context.get() != context)
        return; // failed already, told through the callback
    if (!sent)
        HungUp(pa_context_errno(context));
    else if (const char* server = pa_context_get_server(context))
        m_server = server;
}

void TPulseCapture::Request() noexcept {
    assert(!m_stream && ContextState() == PA_CONTEXT_READY);
    m_requested = Clock::now();
    const pa_sample_spec sampleSpec = SpecFor(m_format);
    pa_stream* stream = pa_stream_new(m_context.get(), "tapbars capture", &sampleSpec, nullptr);
    if (!stream) {
        m_final = Failure{TAuError::ClientFault, pa_context_errno(m_context.get())};
        return;
    }
    m_stream.reset(stream);
    pa_stream_set_state_callback(
        stream,
        [](pa_stream* s, void* self) { static_cast<TPulseCapture*>(self)->OnStreamState(s); },
        this);
    pa_stream_set_read_callback(
        stream,
        [](pa_stream*, std::size_t, void* self) { static_cast<TPulseCapture*>(self)->Heard(); },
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

void TPulseCapture::Ask() noexcept {
    m_question.reset();
    if (ContextState() != PA_CONTEXT_READY)
        return;
    m_question.reset(pa_context_get_server_info(
        m_context.get(),
        [](pa_context*, const pa_server_info* info, void* self) {
            static_cast<TPulseCapture*>(self)->OnAnswer(info);
        },
        this));
    if (m_question)
        Asked();
}

template <class Done> bool TPulseCapture::Run(Clock::time_point until, Done done) noexcept {
    if (!m_loop)
        return false;
    // Iterations that poll with no timeout take in what has arrived and send
    // what is queued; once one finds nothing, the next waits in poll. Past
    // until, a flood gets TakeInMost.
    const Clock::time_point flood = std::max(Clock::now(), until) + TakeInMost;
    bool settled = false;
    for (;;) {
        const Clock::time_point now = Clock::now();
        const bool over = now >= until || done();
        if (over && (settled || now >= flood))
            return true;
        microseconds left{0};
        if (!over && settled) {
            // A timeout in µs as libpulse takes it: an int, so at most ~35 min.
            left = std::clamp(std::chrono::ceil<microseconds>(until - now), microseconds{0},
                              microseconds{std::numeric_limits<int>::max()});
        }
        if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left.count())) < 0)
            return false;
        if (pa_mainloop_poll(m_loop.get()) < 0)
            return false;
        const int dispatched = pa_mainloop_dispatch(m_loop.get());
        if (dispatched < 0)
            return false;
        // After a wait, poll itself tells what else has arrived.
        if (left.count() == 0)
            settled = dispatched == 0;
    }
}

void TPulseCapture::Renew() noexcept {
    m_renewed = Clock::now();
    m_first.reset();
    m_last.reset();
    m_backoff = RedialFirst;
}

bool TPulseCapture::Connect(std::chrono::milliseconds time,
                            std::chrono::milliseconds budget) noexcept {
    m_interval = time;
    m_budget = budget;
    m_wanted = false;
    m_final.reset();
    m_unanswered.reset();
    Disarm();
    Renew();
    m_dials = 0;
    if (!m_loop) {
        m_final = Failure{TAuError::ClientFault, PA_ERR_INTERNAL};
        return true; // a server may well be there: the box says what went wrong
    }
    Dial();
    Run(Clock::now() + time + AnswerGrace, [this] { return m_final || !Dialling(); });
    return m_context || m_final || !m_first || m_first->cause != TAuError::ServerGone ||
           m_first->code != PA_ERR_CONNECTIONREFUSED;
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
    m_passFailed = false;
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
    // Until the stream is confirmed the loop runs all along; from then on
    // its sound waits in the connection, and the loop looks in every Glance,
    // so that a stream that fails is asked for again within the pass
    // without a wake-up for each fragment.
    for (Clock::time_point now = Clock::now(); now < end && !m_final; now = Clock::now()) {
        if (StreamState() == PA_STREAM_READY) {
            std::this_thread::sleep_until(std::min(end, now + Glance));
            Run(Clock::now(), [] { return true; });
        } else if (!Run(end, [this] { return m_final || StreamState() == PA_STREAM_READY; })) {
            std::this_thread::sleep_until(end); // the loop failed: Collect's deadline says so
        }
    }
    // An answer on its way gets AnswerGrace more.
    Run(end + AnswerGrace,
        [this] { return m_final || !(Dialling() || StreamState() == PA_STREAM_CREATING); });
}

void TPulseCapture::WaitFor(std::size_t bytes, const std::function<bool()>& ended) {
    m_least = bytes;
    const auto ready = [&] {
        if (StreamState() != PA_STREAM_READY)
            return false;
        // A buffer smaller than the bytes asked for holds only whole
        // fragments: what it surely can is enough.
        std::size_t least = bytes;
        if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(m_stream.get());
            attr && attr->maxlength > attr->fragsize)
            least = std::min<std::size_t>(least, attr->maxlength - attr->fragsize);
        const std::size_t readable = pa_stream_readable_size(m_stream.get());
        return readable != static_cast<std::size_t>(-1) && readable >= least;
    };
    if (bytes == 0 || m_final || ready())
        return;
    // Only while the stream is on its way, asked for or to be asked for
    // once the dial is answered: one that failed is asked for again by the
    // next pass, as a lost connection is dialled.
    const auto finished = [&] {
        return m_final || !(m_stream || Dialling()) || ended() || ready();
    };
    const Clock::time_point deadline = m_renewed + m_budget;
    m_woken = false;
    m_reading = true;
    // Nothing yet: whether the server still answers tells a silent source,
    // a stalled stream or a far server from a hung one, should the deadline
    // come. An earlier pass's question goes unanswered for good.
    Ask();
    while (Clock::now() < deadline && !finished()) {
        if (!m_question)
            Ask();
        if (!Run(std::min(deadline, Clock::now() + AskEvery), finished))
            break;
    }
    m_reading = false;
}

void TPulseCapture::Wake() noexcept {
    if (m_reading) {
        m_woken = true;
        pa_mainloop_wakeup(m_loop.get());
    }
}

TAuError TPulseCapture::Cause() const noexcept {
    // A request the server left unanswered for half the deadline: hung,
    // whatever it said before.
    if (m_unanswered && Clock::now() - *m_unanswered >= m_budget / 2)
        return TAuError::NoAnswer;
    // It answers: a stream confirmed all through the pass that brought
    // nothing is a silent source.
    if (StreamState() == PA_STREAM_READY && !m_passFailed)
        return TAuError::NoSound;
    if (m_last == TAuError::ServerGone || m_last == TAuError::StreamEnded)
        return *m_last;
    return TAuError::ServerSlow;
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
    // data. Digital silence is data. A read that waited out the deadline
    // short of its bytes is none.
    const bool deadline = Clock::now() - m_renewed >= m_budget;
    if (stream && filled > 0 && !m_passFailed && (filled >= m_least || !deadline)) {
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
    if (StreamState() == PA_STREAM_CREATING) {
        // Unconfirmed: it goes with its connection. A request that had no
        // time to be answered is no failure.
        if (Clock::now() - m_requested >= AnswerGrace)
            Note(TAuError::ServerSlow, 0);
        m_question.reset();
        m_stream.reset();
        m_context.reset();
    }
    m_stream.reset();
    Run(Clock::now(), [] { return true; }); // a stream's end goes out now
}
