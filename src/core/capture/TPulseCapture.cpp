// Capture straight from a PulseAudio-protocol sound server, for TDXAudioIn's
// "default": one kept connection, a record stream per pass, bounded waits.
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

pa_sample_format_t FormatFor(unsigned bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return PA_SAMPLE_U8;
    case 16:
        return PA_SAMPLE_S16LE;
    case 24:
        return PA_SAMPLE_S24LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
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

void TPulseCapture::ContextEnd::operator()(pa_context* context) const noexcept {
    pa_context_disconnect(context);
    pa_context_unref(context);
}

// Close ends a stream on the server; a stream dropped any other way was never
// connected, or its connection goes with it.
void TPulseCapture::StreamEnd::operator()(pa_stream* stream) const noexcept {
    pa_stream_unref(stream);
}

TPulseCapture::~TPulseCapture() {
    Disconnect();
}

void TPulseCapture::Disconnect() noexcept {
    m_stream.reset();
    m_openPending = false;
    m_context.reset();
    m_loop.reset();
    m_taken = 0;
}

bool TPulseCapture::Connect(std::chrono::milliseconds time) noexcept {
    const Clock::time_point deadline = Clock::now() + time + AnswerGrace;
    Close(); // nothing is left to open while the loop runs below
    if (m_context) {
        // Takes in a hang-up that came while nobody ran the loop.
        TakeInWhatArrived();
        if (PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context.get()))) {
            AwaitAnswer(deadline);
            if (PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context.get())))
                return true;
        }
    }
    // Never connected, or the server died or restarted: start afresh.
    Disconnect();

    std::unique_ptr<pa_mainloop, LoopFree> loop(pa_mainloop_new());
    if (!loop)
        return false;
    std::unique_ptr<pa_context, ContextEnd> context(NewContext(pa_mainloop_get_api(loop.get())));
    if (!context)
        return false;
    // No autospawn: with no server running, fail at once and take ALSA. A
    // missing socket fails here already.
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    const char* server = pa_context_get_server(context.get());
    m_server = server ? server : "";
    m_context = std::move(context);
    m_loop = std::move(loop);

    AwaitAnswer(deadline);
    const pa_context_state_t state = pa_context_get_state(m_context.get());
    if (PA_CONTEXT_IS_GOOD(state)) {
        if (state == PA_CONTEXT_READY) {
            server = pa_context_get_server(m_context.get());
            m_server = server ? server : "";
        }
        return true; // up, or a server took the socket and has yet to answer
    }
    if (pa_context_errno(m_context.get()) == PA_ERR_CONNECTIONREFUSED) {
        Disconnect();
        return false;
    }
    return true; // a server answered, with a refusal: Open reports it
}

std::string TPulseCapture::Server() const {
    return "Sound server \"" + (m_server.empty() ? std::string("default") : m_server) + "\"";
}

void TPulseCapture::Fail(const std::string& what, int err) const {
    throw EAuException(Server() + ": " + what + ": " + pa_strerror(err));
}

void TPulseCapture::Open(const std::string& device, const TCaptureFormat& format) {
    Close();
    if (!m_context)
        throw EAuException("Sound server: not connected, so \"" + device + "\" cannot be opened");
    const pa_sample_spec sampleSpec = SpecFor(format);
    if (sampleSpec.format == PA_SAMPLE_INVALID || format.channels > PA_CHANNELS_MAX ||
        !pa_sample_spec_valid(&sampleSpec)) {
        Fail("cannot capture " + std::to_string(format.channels) + " channel(s) of " +
                 std::to_string(format.bitsPerSample) + " bits at " +
                 std::to_string(format.sampleRate) + " samples per second from \"" + device + "\"",
             PA_ERR_NOTSUPPORTED);
    }
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context.get()))) {
        const int err = pa_context_errno(m_context.get());
        Disconnect(); // the next Connect tries afresh
        Fail("cannot connect", err);
    }
    m_device = device;
    m_format = format;
    m_taken = 0;
    m_openPending = true;
    if (pa_context_get_state(m_context.get()) == PA_CONTEXT_READY)
        CreateStream();
}

void TPulseCapture::CreateStream() {
    m_openPending = false;
    const pa_sample_spec sampleSpec = SpecFor(m_format);
    const std::string what = "cannot capture from \"" + m_device + "\"";
    std::unique_ptr<pa_stream, StreamEnd> stream(
        pa_stream_new(m_context.get(), "tapbars capture", &sampleSpec, nullptr));
    if (!stream)
        Fail(what, pa_context_errno(m_context.get()));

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
    if (pa_stream_connect_record(stream.get(), source, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
        Fail(what, pa_context_errno(m_context.get()));

    m_stream = std::move(stream);
    // The request goes out now, not at the next call.
    TakeInWhatArrived();
}

bool TPulseCapture::Answered() {
    const pa_context_state_t state = pa_context_get_state(m_context.get());
    if (!PA_CONTEXT_IS_GOOD(state))
        return true; // gone: nothing more will come
    if (state != PA_CONTEXT_READY)
        return false;
    if (m_openPending)
        CreateStream();
    return !m_stream || pa_stream_get_state(m_stream.get()) != PA_STREAM_CREATING;
}

bool TPulseCapture::AwaitAnswer(Clock::time_point deadline) {
    const Clock::time_point start = Clock::now();
    bool answered = Answered();
    while (!answered) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - now);
        if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(m_loop.get()) < 0 || pa_mainloop_dispatch(m_loop.get()) < 0) {
            answered = Answered();
            break;
        }
        answered = Answered();
    }
    // Only a stream's answer counts as the server's: a connection may come
    // up while what stands behind it hangs.
    if (m_stream && pa_stream_get_state(m_stream.get()) != PA_STREAM_CREATING)
        m_unanswered = {};
    else if (!answered)
        m_unanswered += Clock::now() - start;
    return answered;
}

void TPulseCapture::Wait(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    // Data sent before the confirmation has been taken in would be dropped,
    // so the loop runs until then; afterwards the data waits in the
    // connection.
    if (m_context)
        AwaitAnswer(end + AnswerGrace);
    std::this_thread::sleep_until(end);
}

void TPulseCapture::TakeInWhatArrived() {
    while (pa_mainloop_iterate(m_loop.get(), 0, nullptr) > 0) {
    }
}

std::size_t TPulseCapture::Collect(std::uint8_t* dest, std::size_t capacity,
                                   const std::function<void()>& onOverrun) {
    if (!m_stream && !m_openPending)
        throw EAuException(Server() + ": no capture stream is open");
    pa_context* context = m_context.get();
    TakeInWhatArrived();
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        Fail("the connection was lost", pa_context_errno(context));
    Answered();
    if (!m_stream || pa_stream_get_state(m_stream.get()) == PA_STREAM_CREATING) {
        if (m_unanswered >= NoAnswerLimit) {
            m_unanswered = {}; // a new capture waits its own time
            throw EAuException(Server() + " does not answer: no reply to a capture request in " +
                               std::to_string(NoAnswerLimit.count() / 1000) +
                               " s. It may be stopped, hung or overloaded: restart it, or try "
                               "again once it answers");
        }
        return 0; // not confirmed yet: nothing captured
    }
    m_unanswered = {};
    pa_stream* stream = m_stream.get();
    if (pa_stream_get_state(stream) != PA_STREAM_READY)
        Fail("the capture stream from \"" + m_device + "\" was refused or ended",
             pa_context_errno(context));

    bool lost = false;
    std::size_t filled = 0;
    const std::size_t frameBytes = m_format.FrameBytes();
    const std::size_t room = capacity - capacity % frameBytes;
    while (filled < room) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            Fail("cannot read the captured data", pa_context_errno(context));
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
    m_openPending = false;
    m_taken = 0;
    if (!m_stream)
        return;
    // The confirmation may have come meanwhile.
    TakeInWhatArrived();
    const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
    if (state == PA_STREAM_READY) {
        pa_stream_disconnect(m_stream.get());
        // Sent now; the server's reply is taken in whenever the loop runs next.
        TakeInWhatArrived();
    }
    m_stream.reset();
    // Unconfirmed, the stream cannot be disconnected, and unreferenced it
    // would go on recording: dropping the connection ends it on the server.
    if (state == PA_STREAM_CREATING)
        Disconnect();
}
