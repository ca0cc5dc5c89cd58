// The capture input against the rig's real sound server (ServerRig.h), fed
// with known samples: straight through libpulse, and through ALSA's plugins.
#include "AlsaTestConfig.h"
#include "CaptureCalls.h"
#include "FakeBars.h"
#include "LoadRoom.h"
#include "PostedCalls.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "ServerRig.h"
#include "SlowLink.h"
#include "Unit2.h"
#include "WorkerControl.h"
#include "capture/EAuException.h"
#include "capture/TDXAudioIn.h"
#include "capture/TPulseCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using CaptureCalls::Configure;
using CaptureCalls::MessageOf;
using CaptureCalls::RunPass;

enum class Route { Libpulse, AlsaPulsePlugin, AlsaPipeWirePlugin };

std::string Name(Route route) {
    switch (route) {
    case Route::Libpulse:
        return "Libpulse";
    case Route::AlsaPulsePlugin:
        return "AlsaPulsePlugin";
    case Route::AlsaPipeWirePlugin:
        return "AlsaPipeWirePlugin";
    }
    return "Unknown";
}

std::string ParamName(const ::testing::TestParamInfo<Route>& info) {
    return Name(info.param);
}

void PrintTo(Route route, std::ostream* out) {
    *out << Name(route);
}

// PipeWire starts a new capture with up to 128 samples of silence; every
// byte after that must be the sample.
bool AllSamplesAre(const std::vector<std::uint8_t>& block, std::int16_t sample) {
    const auto expected = Samples::Bytes({sample});
    std::size_t i = 0;
    if (ServerRig::IsPipeWire()) {
        while (i + 1 < block.size() && i < 2 * 128 && block[i] == 0 && block[i + 1] == 0)
            i += 2;
    }
    if (block.size() < i + 2)
        return false;
    for (; i + 1 < block.size(); i += 2) {
        if (block[i] != expected[0] || block[i + 1] != expected[1])
            return false;
    }
    return true;
}

// The server's capture streams, by index.
std::vector<int> StreamIndices() {
    std::istringstream lines(ServerRig::CaptureStreams());
    std::vector<int> indices;
    std::string line;
    while (std::getline(lines, line))
        indices.push_back(std::stoi(line));
    return indices;
}

// Whoever opened the server's capture streams, as application.name shows.
std::string StreamClients() {
    return ServerRig::Shell("pactl list source-outputs 2>/dev/null | grep 'application.name'");
}

bool NoStreamWithinASecond() {
    for (int i = 0; i < 20; ++i) {
        if (ServerRig::CaptureStreams().empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Messages name the server by its address, which lies in the rig's folder.
std::string RigDir() {
    return std::getenv("TAPBARS_RIG_DIR");
}

// After the server came back: within a few passes (PipeWire may link a new
// stream late) the input captures the new pattern, through libpulse again
// rather than ALSA's fallback. Starts from the block of a pass already run.
void ExpectCapturesAgain(TDXAudioIn& input, std::int16_t sample,
                         std::vector<std::uint8_t> block = {}) {
    for (int attempt = 0; attempt < 25 && !AllSamplesAre(block, sample); ++attempt)
        block = RunPass(input);
    EXPECT_TRUE(AllSamplesAre(block, sample)) << "no capture after the server came back";
    EXPECT_NE(StreamClients().find("\"tapbars\""), std::string::npos)
        << "not reconnected through libpulse: " << StreamClients();
}

class CaptureServer : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        REQUIRE_SERVER_RIG();
#if defined(__SANITIZE_THREAD__)
        // ALSA's plugins run the server's client library on threads of their
        // own, which ThreadSanitizer cannot see into; tests/CMakeLists.txt
        // leaves those routes out of this build, so one here is a mistake.
        if (GetParam() != Route::Libpulse)
            FAIL() << "ALSA's sound-server plugins are not instrumented: leave this route out";
#endif
        switch (GetParam()) {
        case Route::Libpulse:
            // Untouched environment: PULSE_SERVER is the rig's.
            m_client = "\"tapbars\"";
            break;
        case Route::AlsaPulsePlugin:
            // PULSE_SERVER now points nowhere: the input must take ALSA.
            m_config.UsePulsePlugin(ServerRig::Address);
            m_client = "ALSA plug-in";
            break;
        case Route::AlsaPipeWirePlugin:
            // tests/CMakeLists.txt runs this route on PipeWire only.
            if (!ServerRig::IsPipeWire())
                FAIL() << "PipeWire's ALSA plugin needs the rig on PipeWire";
            if (ServerRig::PipeWireAlsaPlugin().empty())
                FAIL() << "the rig names no PipeWire ALSA plugin "
                          "(TAPBARS_PIPEWIRE_ALSA_PLUGIN is unset)";
            m_config.UsePipeWirePlugin(ServerRig::PipeWireAlsaPlugin());
            break;
        }
        m_input = std::make_unique<TDXAudioIn>();
        Configure(*m_input, 65536, 200);
    }

    AlsaTestConfig m_config;
    std::string m_client; // part of application.name; empty: not checked
    std::unique_ptr<TDXAudioIn> m_input;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Routes, CaptureServer,
                         ::testing::Values(Route::Libpulse, Route::AlsaPulsePlugin,
                                           Route::AlsaPipeWirePlugin),
                         ParamName);

// A pass longer than the worker's farthest tap gives every bar its byte.
constexpr std::size_t ReachesEveryTap = TMyThread::ReachBytes - 1;
// A pass and how long it took.
struct TimedPass {
    std::vector<std::uint8_t> block;
    std::chrono::milliseconds took;

    // Nothing from before its own stream: no more than 8000 frames a second
    // (16 bytes a millisecond) fill in the time the pass took, and 100 ms of
    // the server's fragments more.
    bool OnlyItsOwn() const {
        return block.size() <= 16 * static_cast<std::size_t>(took.count() + 100);
    }
};

TimedPass RunTimedPass(TDXAudioIn& input) {
    const auto began = std::chrono::steady_clock::now();
    auto block = RunPass(input);
    return {std::move(block), std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - began)};
}

TEST_P(CaptureServer, EachPassCapturesAboutOnePollingIntervalOfExactSamples) {
    ASSERT_EQ(m_input->Devices().front(), "default");
    for (std::int16_t sample :
         {std::int16_t{0x1234}, std::int16_t{-1}, std::int16_t{256}, std::int16_t{0}}) {
        ServerRig::Play(sample);
        // The switch reaches the sink within a few passes. On the ALSA routes
        // a loaded server links a pass's stream late now and then, and that
        // pass falls short (through libpulse the read waits on for it)
        // (EveryPassBringsAboutOnePollingInterval): the sample must come back
        // in a block that reaches every tap.
        bool seen = false;
        for (int attempt = 0; attempt < 25 && !seen; ++attempt) {
            const TimedPass pass = RunTimedPass(*m_input);
            const auto& block = pass.block;
            EXPECT_TRUE(pass.OnlyItsOwn()) << "sample " << sample << ": " << block.size()
                                           << " B in " << pass.took.count() << " ms";
            if (AllSamplesAre(block, sample) && block.size() > ReachesEveryTap) {
                seen = true;
                if (!m_client.empty()) {
                    EXPECT_NE(StreamClients().find(m_client), std::string::npos)
                        << "captured through the wrong route: " << StreamClients();
                }
            }
        }
        EXPECT_TRUE(seen) << "never captured a whole block of sample " << sample;
    }
    m_input->EndReading();
}

TEST_P(CaptureServer, EveryPassBringsAboutOnePollingInterval) {
    ServerRig::Play(0x0202);
    for (int pass = 0; pass < 3; ++pass) // the switch reaches the sink
        RunPass(*m_input);
    std::vector<std::size_t> sizes;
    for (int pass = 0; pass < 10; ++pass) {
        const TimedPass timed = RunTimedPass(*m_input);
        sizes.push_back(timed.block.size());
        EXPECT_TRUE(timed.OnlyItsOwn())
            << "pass " << pass << ": " << sizes.back() << " B in " << timed.took.count() << " ms";
    }
    // On the ALSA routes a server on a loaded machine links a stream late
    // now and then, and that pass falls short of the last taps (through
    // libpulse the read waits on for them): how many do, and how near the
    // passes come to 1600 frames, are figures (ctest -V; bench/bench), not
    // bounds. A pass that never reached every tap, or half the passes empty,
    // would be a fault.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_GT(sizes.back(), ReachesEveryTap) << "no pass reached the last tap";
    EXPECT_GT(sizes[4], 0u) << "half the passes or more came empty";
    ProcessProbe::Report("median_pass_frames", static_cast<long>(sizes[5] / 2));
    ProcessProbe::Report("shortest_pass_frames", static_cast<long>(sizes[0] / 2));
    ProcessProbe::Report("passes_short_of_the_last_tap",
                         static_cast<long>(std::ranges::count_if(
                             sizes, [](std::size_t size) { return size <= ReachesEveryTap; })));
    m_input->EndReading();
}

TEST_P(CaptureServer, EveryPassRecordsOnANewStreamAndEndReadingEndsIt) {
    ServerRig::Play(0x0101);
    std::vector<int> seen;
    for (int pass = 0; pass < 3; ++pass) {
        RunPass(*m_input);
        const std::vector<int> open = StreamIndices();
        ASSERT_EQ(open.size(), 1u)
            << "pass " << pass << ": one stream records, not " << ServerRig::CaptureStreams();
        for (int index : seen)
            EXPECT_NE(open[0], index) << "pass " << pass << " did not reopen the capture";
        seen.push_back(open[0]);
    }
    m_input->EndReading();
    EXPECT_TRUE(NoStreamWithinASecond()) << "capture stream still open a second after EndReading";
}

TEST(CaptureServerErrors, BusyAndNotReading) {
    REQUIRE_SERVER_RIG();
    TDXAudioIn input;
    Configure(input, 65536, 20);
    std::uint8_t* buffer = nullptr;
    std::uint32_t bytes = 100;
    EXPECT_NE(MessageOf([&] { input.ReadChunk(buffer, bytes); }).find("NotReading"),
              std::string::npos);
    input.BeginReading();
    EXPECT_NE(MessageOf([&] { input.BeginReading(); }).find("Busy"), std::string::npos);
    input.EndReading();
    EXPECT_NE(MessageOf([&] { input.ReadChunk(buffer, bytes); }).find("NotReading"),
              std::string::npos);
    EXPECT_TRUE(NoStreamWithinASecond());
}

// Walks a start against the rig's real server, by libpulse's own states:
// the dial answered or refused, a stream asked for, confirmed, closed, left
// unconfirmed (its connection goes with it), the dial going on across a
// pass, a hang-up while capturing and while connected, the retry, and a
// request libpulse will not make.
TEST(CaptureServerStates, AStartThroughLibpulsesStates) {
    REQUIRE_SERVER_RIG();
    const TCaptureFormat format{8000, 16, 1, 65536};
    const auto ms = [](int count) { return std::chrono::milliseconds(count); };
    TPulseCapture capture;
    std::uint8_t block[4096];
    const auto collect = [&] {
        return MessageOf([&] { capture.Collect(block, sizeof block, {}); });
    };
    // Runs the connection until the condition holds, for 10 s at most: a
    // loaded server answers late.
    const auto until = [&](auto holds) {
        const auto began = std::chrono::steady_clock::now();
        while (!holds() && std::chrono::steady_clock::now() - began < ms(10000))
            capture.Wait(ms(20));
        return holds();
    };
    const auto connected = [&] { return capture.ContextState() == PA_CONTEXT_READY; };
    const auto confirmed = [&] { return capture.StreamState() == PA_STREAM_READY; };
    const auto dialling = [&] {
        return capture.ContextState() != PA_CONTEXT_UNCONNECTED && !connected();
    };

    setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
    EXPECT_FALSE(capture.Connect(ms(200))) << "no socket: no server";
    EXPECT_EQ(capture.ContextState(), PA_CONTEXT_UNCONNECTED);
    EXPECT_FALSE(capture.Retrying()) << "no stream wanted: nothing dials again";
    setenv("PULSE_SERVER", ServerRig::Address.c_str(), 1);

    ASSERT_TRUE(capture.Connect(ms(200)));
    EXPECT_TRUE(until(connected));
    capture.Open("default", format);
    EXPECT_NE(capture.StreamState(), PA_STREAM_UNCONNECTED) << "asked for at Open";
    EXPECT_TRUE(until(confirmed));
    capture.Close();
    EXPECT_EQ(capture.StreamState(), PA_STREAM_UNCONNECTED);
    EXPECT_TRUE(connected()) << "a confirmed stream ends alone";

    {
        ServerRig::HungServer hung;
        ASSERT_TRUE(hung.Hung());
        capture.Open("default", format);
        capture.Wait(ms(100));
        EXPECT_EQ(capture.StreamState(), PA_STREAM_CREATING);
        capture.Close();
        EXPECT_EQ(capture.ContextState(), PA_CONTEXT_UNCONNECTED)
            << "an unconfirmed stream goes with its connection";
        capture.Open("default", format);
        EXPECT_TRUE(dialling()) << "Open dials";
        capture.Close();
        EXPECT_TRUE(dialling()) << "the dial goes on without a stream wanted";
        capture.Open("default", format);
        ASSERT_TRUE(hung.Resume());
    }
    EXPECT_TRUE(until(confirmed)) << "asked for once the dial is answered";
    const unsigned dials = capture.Dials();

    ASSERT_TRUE(ServerRig::KillServer());
    collect(); // the deadline, not walked here, may be spent
    // The hang-up comes in on the connection's own time: later on a loaded
    // machine than the kill.
    EXPECT_TRUE(until([&] { return !connected() && capture.Retrying(); }))
        << "hung up while capturing: dials again";
    EXPECT_TRUE(until([&] { return capture.Dials() > dials; })) << "the retry dials";
    EXPECT_TRUE(capture.Retrying()) << "refused: dials again";
    capture.Close();
    EXPECT_FALSE(capture.Retrying()) << "no stream wanted: no retry";
    EXPECT_FALSE(capture.Connect(ms(200))) << "refused at the start: no server";
    ASSERT_TRUE(ServerRig::RelaunchServer());

    ASSERT_TRUE(capture.Connect(ms(200)));
    ASSERT_TRUE(until(connected));
    ASSERT_TRUE(ServerRig::KillServer());
    capture.Close();
    EXPECT_TRUE(until([&] { return capture.ContextState() == PA_CONTEXT_UNCONNECTED; }))
        << "takes in the hang-up";
    EXPECT_FALSE(capture.Retrying()) << "hung up with no stream wanted: no retry";
    capture.Open("default", format);
    EXPECT_TRUE(capture.Retrying()) << "Open dials, refused: dials again";
    ASSERT_TRUE(ServerRig::RelaunchServer());
    EXPECT_TRUE(until(confirmed)) << "the retry dials, then asks";
    capture.Close();

    // A request libpulse will not make (7 channels, which it has no default
    // layout for): a fault in tapbars, told at once rather than after the
    // read's time.
    capture.Open("default", {8000, 16, 7, 65536});
    EXPECT_EQ(capture.StreamState(), PA_STREAM_UNCONNECTED);
    const auto waited = std::chrono::steady_clock::now();
    capture.Wait(ms(2000));
    EXPECT_LT(std::chrono::steady_clock::now() - waited, ms(1000)) << "Wait slept out a fault";
    EXPECT_NE(collect().find("ClientFault"), std::string::npos) << collect();
    capture.Close();
}

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

// A refused stream is asked for again on the same connection, as a
// restarting server refuses streams until its sources are back; one refused
// for the whole answer limit raises the server's first reason. A refusal
// that no restart gives is told at once. Nothing is left recording.
TEST(CaptureServerErrors, RefusedStreamsAskedAgainUntilTheLimitOrToldAtOnce) {
    REQUIRE_SERVER_RIG();
    struct Row {
        const char* source;
        std::string expected; // on PulseAudio
        bool atOnce;
    };
    // The backend itself: the input only ever asks for the default source.
    for (const Row& row : {Row{"no-such-source", "StreamEnded", false},
                           Row{"tapnull", /* the sink, not its monitor */ "StreamEnded", false},
                           Row{"not a name", "ServerIncompatible", true}}) {
        SCOPED_TRACE(row.source);
        TPulseCapture capture;
        // Before Connect: the limit counts from the start, which Connect makes.
        const auto began = std::chrono::steady_clock::now();
        ASSERT_TRUE(capture.Connect(std::chrono::milliseconds(200)));
        capture.Open(row.source, {8000, 16, 1, 65536});
        std::uint8_t block[4096];
        std::string message;
        std::size_t collected = 0;
        // pipewire-pulse accepts the stream and its session manager links it
        // to a source of its own choosing: nothing is refused.
        const auto limit = std::chrono::milliseconds(ServerRig::IsPipeWire() ? 1000 : 6000);
        while (message.empty() && std::chrono::steady_clock::now() - began < limit) {
            capture.Wait(std::chrono::milliseconds(200));
            message = MessageOf([&] { collected += capture.Collect(block, sizeof block, {}); });
            if (message == "(nothing thrown)")
                message.clear();
        }
        const auto took = std::chrono::steady_clock::now() - began;
        if (!message.empty())
            ProcessProbe::Report("ms_to_error", MsSince(began));
        if (ServerRig::IsPipeWire()) {
            EXPECT_EQ(message, "") << collected << " bytes";
        } else {
            if (row.atOnce)
                EXPECT_LT(took, std::chrono::milliseconds(200) + LoadRoom);
            else
                EXPECT_GE(took, TPulseCapture::Budget);
            EXPECT_NE(message.find(row.expected), std::string::npos) << message;
            EXPECT_NE(message.find(RigDir()), std::string::npos) << message;
            EXPECT_NE(message.find(row.atOnce ? "Invalid argument" : "No such entity"),
                      std::string::npos)
                << message;
        }
        EXPECT_EQ(capture.Dials(), 1u) << "a refused stream redialled its connection";
        capture.Close();
        EXPECT_TRUE(NoStreamWithinASecond());
    }
}

// A stream that the server ends during a pass, on a connection that stays,
// is asked for again within that pass: the read still brings sound, on the
// connection of the start.
TEST(CaptureServerFaults, StreamEndedMidPassIsAskedForAgainOnTheSameConnection) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x3434);
    TPulseCapture capture;
    // Under an answer limit that the server's own pace cannot run out of:
    // a PulseAudio just relaunched takes up to 2 s to feed a new stream.
    ASSERT_TRUE(capture.Connect(std::chrono::milliseconds(200), std::chrono::seconds(30)));
    capture.Open("default", {8000, 16, 1, 65536});
    const Clock::time_point began = Clock::now();
    while (capture.StreamState() != PA_STREAM_READY && MsSince(began) < 10000)
        capture.Wait(std::chrono::milliseconds(20));
    const std::vector<int> before = StreamIndices();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(ServerRig::Run(TAPBARS_STREAM_ENDER " " + std::to_string(before.front())), 0);
    // The server has ended it once the ender returns: a stream of ours on it
    // from now on is one asked for again.
    std::vector<int> after;
    while (MsSince(began) < 10000) {
        capture.Wait(std::chrono::milliseconds(20));
        after = StreamIndices();
        if (!after.empty() && capture.StreamState() == PA_STREAM_READY)
            break;
    }
    ASSERT_EQ(after.size(), 1u);
    // Its first sound may take a while (a figure); no box meanwhile.
    std::uint8_t block[4096];
    std::size_t got = 0;
    std::string message = "(nothing thrown)";
    const Clock::time_point asked = Clock::now();
    while (got == 0 && message == "(nothing thrown)" && MsSince(asked) < 10000) {
        capture.Wait(std::chrono::milliseconds(20));
        message = MessageOf([&] { got = capture.Collect(block, sizeof block, {}); });
    }
    ProcessProbe::Report("ms_to_sound", MsSince(asked));
    EXPECT_EQ(message, "(nothing thrown)");
    EXPECT_GT(got, 0u) << "no sound from the stream asked for again";
    EXPECT_EQ(capture.Dials(), 1u) << "the stream's end redialled the connection";
    capture.Close();
    EXPECT_TRUE(NoStreamWithinASecond());
}

TEST(CaptureServerFaults, OverrunIsBoundedByTheBlockAndCaptureGoesOn) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x0505);
    // A 32 ms ring polled every 200 ms overflows on every pass. The frames it
    // cannot hold are dropped without leaving a hole in the server's data, and
    // the libpulse route reports only holes: no overrun is heard of.
    TDXAudioIn input;
    Configure(input, 256, 200);
    int overruns = 0;
    input.OnOverrun = [&overruns] { ++overruns; };
    std::uint32_t largest = 0;
    for (int pass = 0; pass < 10; ++pass) {
        input.EndReading();
        input.BeginReading();
        std::uint8_t* block = nullptr;
        std::uint32_t bytes = 0xFFFFFFFFu;
        input.ReadChunk(block, bytes);
        EXPECT_LE(bytes, 2u * 256);
        largest = std::max(largest, bytes);
    }
    EXPECT_GT(largest, 0u) << "capture stopped";
    EXPECT_EQ(overruns, 0) << "reported an overrun with no hole in the server's data";
    input.EndReading();
}

namespace {

// Waits (polling) until the last bar shows value, up to limit ms.
bool BarsShowWithin(const HandoffBars& bars, double value, long limit) {
    const Clock::time_point start = Clock::now();
    while (bars.position[8].Value() != value && MsSince(start) < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return bars.position[8].Value() == value;
}

// Waits (polling) for the worker to end, up to limit; how long it took.
long MsUntilFinished(const TThread& worker, long limit) {
    const Clock::time_point start = Clock::now();
    while (!worker.Finished() && MsSince(start) < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return MsSince(start);
}

// The most any operation of the input may keep another thread waiting: one
// polling interval, with room for a loaded machine.
constexpr long StopBoundMs = 200 + LoadRoom.count();
// A pass that does not wait on for late sound: EndReading, BeginReading and
// ReadChunk, each within one polling interval and the input's slack.
constexpr long PassBoundMs = 3 * (200 + TDXAudioIn::LockSlack.count()) + LoadRoom.count();

std::string FailureOf(const TThread& worker) {
    if (!worker.FatalException())
        return "(no failure)";
    return MessageOf([&] { std::rethrow_exception(worker.FatalException()); });
}

// Passes until one raises, for limit at most, each within three bounded
// operations, or the answer limit for one that waits on for late sound; its
// message, or "" when none raised.
std::string PassesUntilOneFails(TDXAudioIn& input, long limit) {
    const Clock::time_point began = Clock::now();
    while (MsSince(began) < limit) {
        const Clock::time_point pass = Clock::now();
        const std::string message = MessageOf([&] { RunPass(input); });
        EXPECT_LE(MsSince(pass), PassBoundMs + long{input.AnswerLimit});
        if (message != "(nothing thrown)")
            return message;
    }
    return "";
}

// The input as the worker sees it, with a pass that the test can hold just
// before it opens the input: what the test does meanwhile comes before that
// pass asks the server for a stream.
class HeldInput : public TAuInput {
public:
    explicit HeldInput(TDXAudioIn& input)
        : m_input(input) {}

    bool BeginReading(const TStopped& stopped) override {
        {
            std::unique_lock lock(m_lock);
            m_held = m_hold;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_hold; });
            m_held = false;
        }
        if (!m_input.BeginReading(stopped))
            return false;
        std::lock_guard lock(m_lock);
        ++m_opened;
        m_changed.notify_all();
        return true;
    }
    void EndReading() noexcept override { m_input.EndReading(); }
    void ReadChunk(std::uint8_t*& buffer, std::uint32_t& bytes) override {
        m_input.ReadChunk(buffer, bytes);
    }
    void NewStart() noexcept override { m_input.NewStart(); }

    // Waits for passes opened in all; false after 5 s.
    bool WaitUntilOpened(int passes) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_opened >= passes; });
    }
    // Holds the next pass before it opens the input; false if none came in 5 s.
    bool HoldNextPass() {
        std::unique_lock lock(m_lock);
        m_hold = true;
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_held; });
    }
    // Lets the held pass go on, and waits until it has opened the input.
    bool Release() {
        std::unique_lock lock(m_lock);
        const int opened = m_opened;
        m_hold = false;
        m_changed.notify_all();
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_opened > opened; });
    }

private:
    TDXAudioIn& m_input;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_held = false;
    int m_opened = 0;
};

// The input as the worker sees it, noting when each read that brought bytes
// began: a pass that captured renews the answer limit after that.
class TimedInput : public TAuInput {
public:
    explicit TimedInput(TDXAudioIn& input)
        : m_input(input) {}

    bool BeginReading(const TStopped& stopped) override { return m_input.BeginReading(stopped); }
    void EndReading() noexcept override { m_input.EndReading(); }
    void ReadChunk(std::uint8_t*& buffer, std::uint32_t& bytes) override {
        const Clock::time_point began = Clock::now();
        m_input.ReadChunk(buffer, bytes);
        {
            std::lock_guard lock(m_lock);
            m_shortest = std::min<std::uint32_t>(m_shortest, bytes);
        }
        if (bytes > 0) {
            std::lock_guard lock(m_lock);
            m_lastBegan = began;
            ++m_captured;
            m_changed.notify_all();
        }
    }
    void NewStart() noexcept override { m_input.NewStart(); }

    // Waits for reads that brought bytes, passes in all; 8 s at most.
    int WaitCaptured(int passes) {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, std::chrono::seconds(8), [&] { return m_captured >= passes; });
        return m_captured;
    }
    Clock::time_point LastBegan() {
        std::lock_guard lock(m_lock);
        return m_lastBegan;
    }
    // The fewest bytes a read brought, empty ones included.
    std::uint32_t Shortest() {
        std::lock_guard lock(m_lock);
        return m_shortest;
    }

private:
    TDXAudioIn& m_input;
    std::mutex m_lock;
    std::condition_variable m_changed;
    Clock::time_point m_lastBegan;
    int m_captured = 0;
    std::uint32_t m_shortest = std::numeric_limits<std::uint32_t>::max();
};

// A worker under the window's start and stop rules, over a timed input: its
// bars, the news it posts, and the failures it reports, in words.
struct TimedWorker {
    explicit TimedWorker(TDXAudioIn& input)
        : timed(input)
        , control(worker, timed, input.BlockBytes(), bars.Show(), posted.Post(),
                  [this](std::exception_ptr error) {
                      failures.push_back(MessageOf([&] { std::rethrow_exception(error); }));
                  }) {}

    HandoffBars bars;
    TimedInput timed;
    PostedCalls posted;
    TThread::Ptr<TMyThread> worker;
    std::vector<std::string> failures;
    WorkerControl control; // last: it holds the members above
};

} // namespace

// A server that takes connections but answers nothing (stopped with SIGSTOP
// mid-capture): a short hang only holds a read until its sound comes; stopping stays within one
// polling interval wherever it lands; a long one ends the worker with a
// message naming the server; once it answers again, capture resumes.
TEST(CaptureServerFaults, HungServerNeverHoldsStopUpAndEndsTheCaptureAfterThreeSeconds) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x3131);
    TDXAudioIn input;
    Configure(input, 65536, 200);
    RunPass(input);
    HandoffBars bars;
    // As the window starts one: with a budget of its own.
    auto start = [&](TAuInput& through) {
        through.NewStart();
        return TThread::Create<TMyThread>(through, input.BlockBytes(), bars.Show());
    };

    {
        auto worker = start(input);
        ASSERT_TRUE(BarsShowWithin(bars, 0x31, 8000)) << FailureOf(*worker);
        ServerRig::HungServer hung;
        ASSERT_TRUE(hung.Hung());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(hung.Resume());
        ServerRig::Play(0x3232);
        EXPECT_TRUE(BarsShowWithin(bars, 0x32, 8000)) << "no capture after a 300 ms hang";
        EXPECT_FALSE(worker->Finished())
            << "a 300 ms hang ended the worker: " << FailureOf(*worker);
        worker->Terminate();
        input.EndReading();
    }

    ServerRig::HungServer hung;
    ASSERT_TRUE(hung.Hung());
    {
        const Clock::time_point began = Clock::now();
        auto worker = start(input);
        const long ms = MsUntilFinished(*worker, 10000);
        ASSERT_TRUE(worker->Finished()) << "the worker hangs on a stopped server";
        const std::string message = FailureOf(*worker);
        EXPECT_NE(message.find("NoAnswer"), std::string::npos) << message;
        EXPECT_NE(message.find(RigDir()), std::string::npos) << message;
        EXPECT_GE(MsSince(began), 3000) << "ended before the server had 3 s to answer";
        EXPECT_LT(ms, 6000) << message;
    }
    // Stop lands in a connect, in a read, or a few passes on: on a connection
    // the server has not answered, with no stream asked for yet.
    for (int delay : {40, 170, 330, 900}) {
        SCOPED_TRACE(delay);
        auto worker = start(input);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const Clock::time_point stop = Clock::now();
        worker->Terminate();
        input.EndReading();
        ProcessProbe::Report("stop_ms", MsSince(stop));
        EXPECT_LE(MsSince(stop), StopBoundMs) << "EndReading waited for the server";
        EXPECT_LE(MsUntilFinished(*worker, 3000), StopBoundMs) << "the worker's pass ran on";
        EXPECT_TRUE(worker->Finished());
    }
    ASSERT_TRUE(hung.Resume());

    // Stop meets a stream the server has not confirmed: the server hangs
    // between two passes of a worker that captures, so the next pass asks
    // for a stream on the answered connection, and stop comes while that
    // pass waits for the confirmation. Once the server runs again, the
    // abandoned stream must not record.
    for (int delay : {0, 100, 200}) {
        SCOPED_TRACE(delay);
        HeldInput held(input);
        auto worker = start(held);
        ASSERT_TRUE(held.WaitUntilOpened(4)) << FailureOf(*worker);
        ASSERT_TRUE(held.HoldNextPass()) << FailureOf(*worker);
        ServerRig::HungServer again;
        ASSERT_TRUE(again.Hung());
        ASSERT_TRUE(held.Release());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const Clock::time_point stop = Clock::now();
        worker->Terminate();
        input.EndReading();
        ProcessProbe::Report("stop_ms", MsSince(stop));
        EXPECT_LE(MsSince(stop), StopBoundMs) << "EndReading waited for the server";
        EXPECT_LE(MsUntilFinished(*worker, 3000), StopBoundMs) << "the worker's pass ran on";
        ASSERT_TRUE(again.Resume());
        EXPECT_TRUE(NoStreamWithinASecond()) << "an abandoned stream still records";
    }

    ServerRig::Play(0x2323);
    ExpectCapturesAgain(input, 0x2323);
    input.EndReading();
    EXPECT_TRUE(NoStreamWithinASecond()) << "an abandoned stream still records";
}

// Only a missing server sends "default" to ALSA: a hung one is still the
// server, even where ALSA's "default" would reach it through the pulse
// plugin, whose open has no time limit.
TEST(CaptureServerFaults, HungServerIsNotTakenForNoServer) {
    REQUIRE_SERVER_RIG();
    AlsaTestConfig config;
    config.UsePulsePlugin(ServerRig::Address);
    setenv("PULSE_SERVER", ServerRig::Address.c_str(), 1); // libpulse finds it too
    TDXAudioIn input;
    Configure(input, 65536, 200);
    ServerRig::HungServer hung;
    ASSERT_TRUE(hung.Hung());
    std::string message;
    const Clock::time_point began = Clock::now();
    while (message.empty() && MsSince(began) < 10000) {
        const Clock::time_point pass = Clock::now();
        try {
            RunPass(input);
        } catch (const EAuException& e) {
            message = e.what();
        }
        // A read waits on for sound on its way, up to the answer limit.
        EXPECT_LE(MsSince(pass), PassBoundMs + long{input.AnswerLimit});
    }
    EXPECT_NE(message.find("NoAnswer"), std::string::npos) << message;
    EXPECT_NE(message.find(RigDir()), std::string::npos) << message;
    input.EndReading();
}

// Each start has its own 3 s: a start after "stop" does not inherit what the
// stopped worker waited for a hung server. Through the window's start rules.
TEST(CaptureServerFaults, HungServerGivesEachStartItsOwnThreeSeconds) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x4545);
    TDXAudioIn input;
    Configure(input, 65536, 200);
    HandoffBars bars;
    PostedCalls posted;
    TThread::Ptr<TMyThread> worker;
    std::string failure;
    WorkerControl control(worker, input, input.BlockBytes(), bars.Show(), posted.Post(),
                          [&](std::exception_ptr error) {
                              failure = MessageOf([&] { std::rethrow_exception(error); });
                          });
    control.Start();
    ASSERT_TRUE(BarsShowWithin(bars, 0x45, 8000)) << failure;
    ServerRig::HungServer hung;
    ASSERT_TRUE(hung.Hung());
    // Two of its 3 s waited on the hung server: a start that inherited them
    // would end within one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    control.Stop();
    MsUntilFinished(*worker, 3000);
    ASSERT_TRUE(worker->Finished());
    worker->WaitFor(); // its last act posts its news
    posted.Run();
    ASSERT_EQ(failure, "") << "the first start ended by itself";

    const Clock::time_point restarted = Clock::now();
    control.Start();
    while (failure.empty() && MsSince(restarted) < 10000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        posted.Run();
    }
    EXPECT_NE(failure.find("NoAnswer"), std::string::npos) << failure;
    EXPECT_GE(MsSince(restarted), 3000) << "the new start had less than 3 s";
    control.Close();
}

// A process that ends every capture stream the rig's server makes
// (support/StreamEnder.cpp), from its construction until it goes; or, told
// to announce, ends none and tells each new one (NextNew).
class StreamEnder {
public:
    explicit StreamEnder(bool announce = false) {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        // The rig's server, whatever the test made of PULSE_SERVER.
        std::vector<std::string> env{"PULSE_SERVER=" + ServerRig::Address};
        for (char** var = environ; *var; ++var) {
            if (std::string_view(*var).substr(0, 13) != "PULSE_SERVER=")
                env.emplace_back(*var);
        }
        std::vector<char*> envp;
        for (std::string& var : env)
            envp.push_back(var.data());
        envp.push_back(nullptr);
        char path[] = TAPBARS_STREAM_ENDER;
        char flag[] = "--announce";
        char* argv[] = {path, announce ? flag : nullptr, nullptr};
        if (posix_spawn(&m_pid, path, &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        pollfd ready{out[0], POLLIN, 0};
        char line[16] = {};
        m_ready = m_pid > 0 && poll(&ready, 1, 5000) == 1 &&
                  read(out[0], line, sizeof line - 1) > 0 &&
                  std::string_view(line).starts_with("ready");
        if (announce)
            m_out = out[0];
        else
            close(out[0]);
    }
    ~StreamEnder() {
        if (m_out >= 0)
            close(m_out);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    StreamEnder(const StreamEnder&) = delete;
    StreamEnder& operator=(const StreamEnder&) = delete;

    bool Ready() const { return m_ready; }
    // Announcing: whether a new capture stream was told within ms (false
    // too once the server went, which ends the process).
    bool NextNew(int ms) {
        pollfd told{m_out, POLLIN, 0};
        char text[64];
        return m_out >= 0 && poll(&told, 1, ms) == 1 && read(m_out, text, sizeof text) > 0;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1; // announcing: its output
    bool m_ready = false;
};

// PulseAudio taking connections over TCP loopback with a cookie that the
// client lacks: it answers the dial and says "access denied". (pipewire-pulse
// reads no cookie, and has no other way to refuse a client's dial.)
class RefusingServer {
public:
    RefusingServer() {
        const std::filesystem::path cookie = std::filesystem::path(RigDir()) / "refusing.cookie";
        std::ofstream(cookie, std::ios::binary) << std::string(256, 'k');
        const int port = FreePort();
        m_module = ServerRig::Shell("pactl load-module module-native-protocol-tcp listen=127.0.0.1 "
                                    "port=" +
                                    std::to_string(port) +
                                    " auth-anonymous=0 auth-cookie-enabled=1 auth-cookie='" +
                                    cookie.string() + "' 2>/dev/null");
        while (!m_module.empty() && m_module.back() == '\n')
            m_module.pop_back();
        m_address = "tcp:127.0.0.1:" + std::to_string(port);
    }
    ~RefusingServer() {
        if (Up())
            ServerRig::Run("pactl unload-module " + m_module);
    }
    RefusingServer(const RefusingServer&) = delete;
    RefusingServer& operator=(const RefusingServer&) = delete;

    bool Up() const { return !m_module.empty(); }
    const std::string& Address() const { return m_address; }

private:
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        return port;
    }

    std::string m_module;
    std::string m_address;
};

// A sound server that goes away, hangs, ends every capture stream, or brings
// no sound, and comes back or not, at every moment a user meets it, all
// under one rule: a server that was there at the start is the server for
// that whole start. Back within the limit, capture resumes through libpulse
// with no error; gone for good, one error once 3 s passed without a pass
// that captured, naming what was seen. A start that finds no server takes
// ALSA at once; one that the server refuses ends at once with the refusal.
// ALSA's "default" here is a file of its own, so that a fall-back to ALSA
// shows as the file's bytes.
enum class Moment {
    DuringARead,
    BetweenPasses,
    WhileStopped,
    HungDuringARead,
    UnderTheWorker,
    EndsEveryStream, // confirmed, then ended at once, stream after stream
    Silenced,        // the source suspended: confirmed, no sound (PulseAudio)
    AccessDenied,    // at a start (PulseAudio)
};

struct Restart {
    Moment moment;
    bool back;
    std::string expected; // in the one error; "" for none
};

void PrintTo(const Restart& row, std::ostream* out) {
    *out << static_cast<int>(row.moment) << (row.back ? " back" : " gone");
}

std::string RestartName(const ::testing::TestParamInfo<Restart>& info) {
    static const char* const names[] = {"DuringARead",     "BetweenPasses",  "WhileStopped",
                                        "HungDuringARead", "UnderTheWorker", "EndsEveryStream",
                                        "Silenced",        "AccessDenied"};
    if (info.param.moment == Moment::AccessDenied)
        return names[static_cast<int>(info.param.moment)];
    return std::string(names[static_cast<int>(info.param.moment)]) +
           (info.param.back ? "Back" : "GoneForGood");
}

constexpr std::int16_t FileSample = 0x5A5A;

class ServerRestart : public ::testing::TestWithParam<Restart> {
protected:
    void SetUp() override {
        REQUIRE_SERVER_RIG();
        m_config.UseFileCapture(Samples::Bytes(std::vector<std::int16_t>(65536, FileSample)));
        setenv("PULSE_SERVER", ServerRig::Address.c_str(), 1);
        Configure(m_input, 65536, 200);
        // A server back is tried under a limit that the rig's relaunch, a
        // figure, cannot run out of; one gone for good under the users' limit.
        if (GetParam().back)
            m_input.AnswerLimit = static_cast<unsigned>(BackLimit.count());
    }
    void TearDown() override {
        m_ender.reset();
        if (m_silenced)
            ServerRig::Run("pactl suspend-sink tapnull 0");
        if (m_hung)
            ServerRig::ResumeServer();
        if (m_killed)
            ServerRig::RelaunchServer();
    }

    void Fault() {
        m_faulted = Clock::now();
        switch (GetParam().moment) {
        case Moment::HungDuringARead:
            m_hung = ServerRig::HangServer();
            break;
        case Moment::EndsEveryStream:
            m_ender.emplace();
            break;
        case Moment::Silenced:
            m_silenced = ServerRig::Run("pactl suspend-sink tapnull 1") == 0;
            break;
        default:
            m_killed = ServerRig::KillServer();
            break;
        }
    }
    bool Faulted() const {
        return m_hung || m_killed || m_silenced || (m_ender && m_ender->Ready());
    }
    // Faults the server once the next pass is in its read: the server lists
    // that pass's new stream (10 s at most). Says whether the fault took.
    std::future<bool> FaultDuringTheNextRead() {
        return std::async(std::launch::async, [this, before = StreamIndices()] {
            const Clock::time_point asked = Clock::now();
            const auto isNew = [&](int index) {
                return std::ranges::find(before, index) == before.end();
            };
            // Each look asks the server, which paces the loop.
            while (std::ranges::none_of(StreamIndices(), isNew) && MsSince(asked) < 10000)
                continue;
            Fault();
            return Faulted();
        });
    }
    // Brings the server back playing sample; false when the row keeps it away.
    bool Return(std::int16_t sample) {
        if (!GetParam().back)
            return false;
        if (m_hung)
            m_hung = !ServerRig::ResumeServer();
        if (m_killed) {
            m_killed = !ServerRig::RelaunchServer();
            // Killed while stopped, the server has no limit to be back within.
            if (GetParam().moment != Moment::WhileStopped)
                m_backTooLate =
                    ServerRig::BackTooLate(m_faulted, BackLimit - std::chrono::seconds(5));
        }
        if (m_silenced)
            m_silenced = ServerRig::Run("pactl suspend-sink tapnull 0") != 0;
        m_ender.reset();
        ServerRig::Play(sample);
        return !m_hung && !m_killed && !m_silenced;
    }
    // One more pass that captures, just before the fault: the budget runs
    // from its end at the earliest.
    void CaptureJustBefore() {
        m_captured = Clock::now();
        EXPECT_FALSE(RunPass(m_input).empty()) << "no capture before the fault";
    }
    // Checks the one error against the row, and that it waited out the
    // limit: 3 s from the last pass that captured.
    void ExpectTheError(const std::string& message) {
        ProcessProbe::Report("ms_to_error", MsSince(m_faulted));
        EXPECT_GE(MsSince(m_captured), TPulseCapture::Budget.count()) << message;
        EXPECT_NE(message.find(RigDir()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }

    // How long a server on its way back may take, in the rows that bring it back.
    static constexpr std::chrono::milliseconds BackLimit{30000};

    // A pass through ALSA's "default" here (the file) with no server to dial:
    // what "at once" takes on this machine now.
    long AlsaPassMs() {
        const std::string server = std::getenv("PULSE_SERVER");
        setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
        m_input.EndReading();
        m_input.NewStart();
        const Clock::time_point began = Clock::now();
        const bool fromTheFile = AllSamplesAre(RunPass(m_input), FileSample);
        const long ms = MsSince(began);
        m_input.EndReading();
        setenv("PULSE_SERVER", server.c_str(), 1);
        EXPECT_TRUE(fromTheFile) << "the reference pass did not take ALSA";
        ProcessProbe::Report("alsa_pass_ms", ms);
        return ms;
    }

    AlsaTestConfig m_config;
    TDXAudioIn m_input;
    std::string m_backTooLate; // why the row could not be tested, if so
    bool m_hung = false;
    bool m_killed = false;
    bool m_silenced = false;
    std::optional<StreamEnder> m_ender;
    Clock::time_point m_faulted;
    Clock::time_point m_captured;
};

INSTANTIATE_TEST_SUITE_P(
    Moments, ServerRestart,
    ::testing::Values(
        Restart{Moment::DuringARead, true, ""}, Restart{Moment::DuringARead, false, "ServerGone"},
        Restart{Moment::BetweenPasses, true, ""},
        Restart{Moment::BetweenPasses, false, "ServerGone"},
        Restart{Moment::WhileStopped, true, ""},
        // No server at the start: ALSA, at once and without an error.
        Restart{Moment::WhileStopped, false, ""}, Restart{Moment::HungDuringARead, true, ""},
        Restart{Moment::HungDuringARead, false, "NoAnswer"},
        Restart{Moment::UnderTheWorker, true, ""},
        Restart{Moment::UnderTheWorker, false, "ServerGone"},
        Restart{Moment::EndsEveryStream, true, ""},
        Restart{Moment::EndsEveryStream, false, "StreamEnded"}, Restart{Moment::Silenced, true, ""},
        Restart{Moment::Silenced, false, "NoSound"},
        // The server is there and says no: at once, not ALSA.
        Restart{Moment::AccessDenied, false, "ServerRefused"}),
    RestartName);

TEST_P(ServerRestart, BackWithinTheLimitResumesGoneForGoodEndsWithOneError) {
    const Restart& row = GetParam();
    ServerRig::Play(0x1111);
    m_input.NewStart();
    ExpectCapturesAgain(m_input, 0x1111);

    if (row.moment == Moment::UnderTheWorker) {
        TimedWorker run(m_input);
        run.control.Start();
        // A few passes in, so that a limit that passes did not renew would
        // show; the last of them renewed it after its read began.
        ASSERT_GE(run.timed.WaitCaptured(4), 4) << "no capture before the fault";
        m_captured = run.timed.LastBegan();
        Fault();
        ASSERT_TRUE(m_killed);
        if (Return(0x2727)) {
            EXPECT_EQ(m_backTooLate, "");
            // The bars show the new sample's low byte: the same start goes on.
            const Clock::time_point back = Clock::now();
            while (run.bars.position[8].Value() != 0x27 && MsSince(back) < 8000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_LT(MsSince(back), 8000) << "capture did not resume";
        } else {
            while (!run.worker->Finished() && MsSince(m_faulted) < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (run.worker->Finished())
                run.worker->WaitFor(); // its last act posts its news
        }
        run.posted.Run();
        EXPECT_EQ(run.worker->Finished(), !row.back);
        run.control.Close();
        run.posted.Run();
        ASSERT_EQ(run.failures.size(), row.back ? 0u : 1u);
        if (!row.back)
            ExpectTheError(run.failures.front());
        return;
    }

    // A hung server's read waits on for its sound: the fault comes during
    // the first of the passes below.
    std::future<bool> hungDuringARead;
    switch (row.moment) {
    case Moment::DuringARead: {
        CaptureJustBefore();
        auto fault = FaultDuringTheNextRead();
        EXPECT_EQ(MessageOf([&] { RunPass(m_input); }), "(nothing thrown)");
        fault.get();
        break;
    }
    case Moment::HungDuringARead:
        CaptureJustBefore();
        hungDuringARead = FaultDuringTheNextRead();
        break;
    case Moment::BetweenPasses:
        CaptureJustBefore();
        m_input.EndReading();
        Fault();
        break;
    case Moment::EndsEveryStream:
    case Moment::Silenced:
        CaptureJustBefore();
        Fault();
        break;
    case Moment::WhileStopped: {
        // Long reads, so that waiting out a dial or a read on top of the
        // pass through ALSA would stand out above the room.
        if (!row.back)
            m_input.PollingInterval = 2000;
        const long atOnce = row.back ? 0 : AlsaPassMs() + LoadRoom.count();
        m_input.EndReading();
        Fault();
        if (Return(0x2626)) {
            m_input.NewStart();
            ExpectCapturesAgain(m_input, 0x2626);
        } else {
            m_input.NewStart();
            const Clock::time_point start = Clock::now();
            EXPECT_TRUE(AllSamplesAre(RunPass(m_input), FileSample)) << "ALSA was not taken";
            EXPECT_LT(MsSince(start), atOnce) << "waited for a server that is not there";
        }
    }
        m_input.EndReading();
        return;
    case Moment::AccessDenied: {
        // A refusal comes before any read: sooner than one read, which is
        // long here, so that waiting one out would show.
        m_input.EndReading();
        m_input.PollingInterval = 2000;
        const long atOnce = m_input.PollingInterval;
        const RefusingServer refusing;
        ASSERT_TRUE(refusing.Up());
        setenv("PULSE_SERVER", refusing.Address().c_str(), 1);
        setenv("PULSE_COOKIE", (RigDir() + "/no-such-cookie").c_str(), 1);
        m_faulted = Clock::now();
        m_input.NewStart();
        std::vector<std::uint8_t> block;
        const std::string message = MessageOf([&] { block = RunPass(m_input); });
        ProcessProbe::Report("ms_to_error", MsSince(m_faulted));
        EXPECT_LT(MsSince(m_faulted), atOnce) << "not told at once: " << message;
        EXPECT_NE(message.find(row.expected), std::string::npos) << message;
        EXPECT_NE(message.find(refusing.Address()), std::string::npos) << message;
        EXPECT_NE(message.find("Access denied"), std::string::npos) << message;
        EXPECT_FALSE(AllSamplesAre(block, FileSample)) << "a refusal taken for no server";
        m_input.EndReading();
        return;
    }
    case Moment::UnderTheWorker:
        break;
    }
    if (!hungDuringARead.valid()) {
        ASSERT_TRUE(Faulted());
    }

    // Passes go on while the server is away and as it comes back.
    std::atomic<bool> faulted{true};
    auto returning = std::async(std::launch::async, [&] {
        if (hungDuringARead.valid())
            faulted = hungDuringARead.get();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Return(0x2525);
    });
    std::string message;
    bool resumed = false;
    const Clock::time_point began = Clock::now();
    const long giveUp = row.back ? BackLimit.count() - 5000 : 10000;
    while (!resumed && message.empty() && MsSince(began) < giveUp) {
        const Clock::time_point pass = Clock::now();
        // A read whose sound is late waits on for it, up to the answer limit.
        const long waitsOn = std::max(0L, long{m_input.AnswerLimit} - MsSince(m_captured));
        std::vector<std::uint8_t> block;
        message = MessageOf([&] { block = RunPass(m_input); });
        EXPECT_LE(MsSince(pass), PassBoundMs + waitsOn);
        EXPECT_FALSE(AllSamplesAre(block, FileSample)) << "a restart taken for no server";
        resumed = AllSamplesAre(block, 0x2525);
        if (message == "(nothing thrown)")
            message.clear();
    }
    const bool back = returning.get();
    ASSERT_TRUE(faulted);
    if (back) {
        EXPECT_EQ(m_backTooLate, "");
        EXPECT_EQ(message, "") << "the server's return ended the capture";
        EXPECT_TRUE(resumed) << "capture did not resume";
        ExpectCapturesAgain(m_input, 0x2525);
    } else {
        ExpectTheError(message);
    }
    m_input.EndReading();
}

// A server gone for 3 s costs tens of dials, not one every 20 ms: the redial
// backs off to one polling interval, and each pass dials once more, so a
// server back is caught within one. Gone for good, the one error names it.
TEST(CaptureServerFaults, AbsenceCostsTensOfDialsAndEndsWithOneError) {
    REQUIRE_SERVER_RIG();
    const auto ms = [](int count) { return std::chrono::milliseconds(count); };
    TPulseCapture capture;
    ASSERT_TRUE(capture.Connect(ms(200)));
    const unsigned before = capture.Dials();
    ASSERT_TRUE(ServerRig::KillServer());
    const Clock::time_point killed = Clock::now();
    std::uint8_t block[4096];
    std::string message;
    int passes = 0;
    while (message.empty() && MsSince(killed) < 10000) {
        capture.Open("default", {8000, 16, 1, 65536});
        capture.Wait(ms(200));
        message = MessageOf([&] { capture.Collect(block, sizeof block, {}); });
        if (message == "(nothing thrown)")
            message.clear();
        capture.Close();
        ++passes;
    }
    const unsigned dials = capture.Dials() - before;
    ProcessProbe::Report("dials_while_gone", dials);
    ProcessProbe::Report("passes_while_gone", passes);
    EXPECT_TRUE(ServerRig::RelaunchServer());
    EXPECT_NE(message.find("ServerGone"), std::string::npos) << message;
    EXPECT_GE(dials, static_cast<unsigned>(passes)) << "a pass that did not dial";
    // 20 ms apart, 3 s would cost 150.
    EXPECT_LE(dials, 2u * static_cast<unsigned>(passes) + 5) << passes << " passes";
}

// A sound server far away (SlowLink holds every chunk, each way) still
// fills every pass: a read waits on past its polling interval for the
// farthest tap's bytes. Both round trips are longer than one polling
// interval, so each stream is confirmed later than a read's own wait. The
// bars show the server's sample, no box comes, and "stop" still returns
// within one polling interval and the room. Farther still, a start cannot
// fill a pass within the answer limit: its one box says the server is slow,
// never that it does not answer, since every request is answered.
struct Far {
    int eachWay;     // ms
    const char* box; // "": none
};

void PrintTo(const Far& row, std::ostream* out) {
    *out << row.eachWay << " ms each way";
}

class FarServer : public ::testing::TestWithParam<Far> {};

INSTANTIATE_TEST_SUITE_P(EachWay, FarServer,
                         ::testing::Values(Far{150, ""}, Far{250, ""}, Far{400, ""},
                                           Far{500, "ServerSlow"}),
                         [](const ::testing::TestParamInfo<Far>& info) {
                             return std::to_string(info.param.eachWay) + "ms";
                         });

TEST_P(FarServer, EveryPassReachesTheFarthestTapOrOneBoxSaysSlow) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x4343);
    const SlowLink link(ServerRig::Address.substr(std::string("unix:").size()),
                        std::chrono::milliseconds(GetParam().eachWay));
    ASSERT_TRUE(link.Up());
    setenv("PULSE_SERVER", ("unix:" + link.Path()).c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", link.ClientConfig().c_str(), 1);
    TDXAudioIn input;
    Configure(input, 65536, 200);
    TimedWorker run(input);
    run.control.Start();
    if (*GetParam().box) {
        EXPECT_TRUE(run.posted.RunUntil([&] { return !run.failures.empty(); }, 10000))
            << "no box from a server " << 2 * GetParam().eachWay << " ms away";
        run.control.Close();
        run.posted.Run();
        ASSERT_EQ(run.failures.size(), 1u);
        EXPECT_NE(run.failures.front().find(GetParam().box), std::string::npos)
            << run.failures.front();
        return;
    }
    // Past the first pass, which the sample may reach only in part.
    EXPECT_GE(run.timed.WaitCaptured(4), 4) << "passes did not go on";
    // Before "stop", whose own read ends short.
    const std::uint32_t shortest = run.timed.Shortest();
    for (const TMyThread::Tap& tap : TMyThread::Taps) {
        const double value = run.bars.position[tap.bar].Value();
        // PipeWire begins each capture with silence.
        const bool silence = static_cast<std::size_t>(tap.offset) < 2 * ServerRig::LeadingSilence();
        EXPECT_TRUE(value == 0x43 || (silence && value == 0)) << "bar " << tap.bar << ": " << value;
    }
    const Clock::time_point stop = Clock::now();
    run.control.Stop();
    const long stopMs = MsSince(stop);
    ProcessProbe::Report("stop_ms", stopMs);
    EXPECT_LE(stopMs, StopBoundMs);
    EXPECT_LE(MsUntilFinished(*run.worker, 3000), StopBoundMs) << "the worker's pass ran on";
    ProcessProbe::Report("shortest_pass_bytes", shortest);
    EXPECT_GE(shortest, TMyThread::ReachBytes) << "a pass fell short of the farthest tap";
    run.posted.Run();
    run.control.Close();
    run.posted.Run();
    EXPECT_TRUE(run.failures.empty()) << run.failures.front();
}

// A server that answers, but whose streams stall (PipeWire with its session
// manager stopped: nothing links a new stream): named slow, not hung, once
// the answer limit has passed since the last pass that captured.
TEST(CaptureServerFaults, ServerWhoseStreamsStallIsReportedAsSlowNotAsHung) {
    REQUIRE_SERVER_RIG();
    TDXAudioIn input;
    Configure(input, 65536, 200);
    input.NewStart();
    const Clock::time_point began = Clock::now();
    ASSERT_FALSE(RunPass(input).empty()) << "no capture before the stall";
    input.EndReading();
    const std::string pid = "$(cat '" + ServerRig::Dir() + "/wireplumber.pid')";
    ASSERT_EQ(ServerRig::Run("kill -STOP " + pid), 0);
    const std::string message = PassesUntilOneFails(input, 10000);
    ServerRig::Run("kill -CONT " + pid);
    EXPECT_GE(MsSince(began), TPulseCapture::Budget.count()) << message;
    EXPECT_NE(message.find("ServerSlow"), std::string::npos) << message;
    EXPECT_NE(message.find(RigDir()), std::string::npos) << message;
    input.EndReading();
}

// A server that crashes right after it confirms each new stream, and is
// relaunched at once (as socket activation would), gets its one error: a
// confirmation is no complete pass, and a restart renews nothing. The crash
// follows the server's own event for the new stream, or the stream list once
// the announcer listens again after a relaunch; passes of 1 s leave the
// crasher that long to act, so that no pass completes first on a loaded
// machine (at 200 ms, one did in CI).
TEST(CaptureServerFaults, ServerCrashingAfterEachConfirmationEndsWithOneError) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x6161);
    TDXAudioIn input;
    Configure(input, 65536, 1000);
    input.NewStart();
    // The last complete pass renews the limit after its read began.
    const Clock::time_point began = Clock::now();
    ASSERT_FALSE(RunPass(input).empty()) << "no capture before the crashes";

    std::atomic<bool> done{false};
    std::atomic<int> crashes{0};
    std::thread crasher([&] {
        while (!done) {
            // A stream made before the announcer listened is on the list.
            StreamEnder announcer(true);
            bool made = announcer.Ready() && !ServerRig::CaptureStreams().empty();
            while (!done && !made && announcer.Ready())
                made = announcer.NextNew(100);
            if (made && ServerRig::KillServer() && ServerRig::RelaunchServer())
                ++crashes;
        }
    });
    std::string message;
    while (message.empty() && MsSince(began) < 20000) {
        message = MessageOf([&] { RunPass(input); });
        if (message == "(nothing thrown)")
            message.clear();
    }
    const long ms = MsSince(began);
    done = true;
    crasher.join();
    input.EndReading();
    ProcessProbe::Report("crashes", crashes);
    ProcessProbe::Report("ms_to_error", ms);
    EXPECT_GE(crashes, 2) << "the server was not crashed again and again";
    EXPECT_GE(ms, TPulseCapture::Budget.count()) << message;
    EXPECT_NE(message.find("ServerGone"), std::string::npos) << message;
    EXPECT_NE(message.find(RigDir()), std::string::npos) << message;
}

// A server that takes a new start's connection and then hangs before it
// confirms a stream gave no evidence of being merely slow: "does not answer",
// under the users' answer limit and under one longer than libpulse's own
// 30 s reply timeout, which is no answer either.
TEST(CaptureServerFaults, ServerHungAfterTakingTheConnectionIsNotCalledSlow) {
    REQUIRE_SERVER_RIG();
    for (const auto limit : {TPulseCapture::Budget, std::chrono::milliseconds(35000)}) {
        SCOPED_TRACE(limit.count());
        TPulseCapture capture;
        // The limit counts from the start, which Connect makes.
        const Clock::time_point began = Clock::now();
        ASSERT_TRUE(capture.Connect(std::chrono::milliseconds(200), limit));
        ASSERT_EQ(capture.ContextState(), PA_CONTEXT_READY);
        ServerRig::HungServer hung;
        ASSERT_TRUE(hung.Hung());
        std::uint8_t block[4096];
        std::string message;
        while (message.empty() && MsSince(began) < limit.count() + 10000) {
            capture.Open("default", {8000, 16, 1, 65536});
            capture.Wait(std::chrono::milliseconds(200));
            capture.WaitFor(2, [] { return false; });
            message = MessageOf([&] { capture.Collect(block, sizeof block, {}); });
            if (message == "(nothing thrown)")
                message.clear();
            capture.Close();
        }
        EXPECT_NE(message.find("NoAnswer"), std::string::npos) << message;
        EXPECT_EQ(message.find("Timeout"), std::string::npos) << message;
        EXPECT_GE(MsSince(began), limit.count()) << message;
    }
}

// Start/stop races over the libpulse backend: streams closed at random
// moments, some before the server confirmed them.
TEST(StressServer, RandomStartStopCyclesLeaveNoStreamThreadOrFileBehind) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(0x0707);
    // A sanitizer's runtime may start a helper thread at the first thread
    // creation: let it, before counting.
    std::thread([] {}).join();
    const int filesWithoutInput = ProcessProbe::OpenFiles();
    auto owned = std::make_unique<TDXAudioIn>();
    TDXAudioIn& input = *owned;
    Configure(input, 1024, 2);
    HandoffBars bars;
    // The connection lives as long as the input.
    RunPass(input);
    input.EndReading();
    const int threadsBefore = ProcessProbe::Threads();
    const int filesBefore = ProcessProbe::OpenFiles();

    std::mt19937 random(20261216);
    PostedCalls posted;
    TThread::Ptr<TMyThread> worker;
    // A failure that "stop" caused is no news; nothing else may fail.
    WorkerControl control(worker, input, input.BlockBytes(), bars.Show(), posted.Post(),
                          [](std::exception_ptr failure) {
                              ADD_FAILURE() << MessageOf([&] { std::rethrow_exception(failure); });
                          });
    for (int cycle = 0; cycle < 300; ++cycle) {
        if (random() % 2 == 0)
            control.Start();
        else
            control.Stop();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        posted.Run();
    }
    control.Close();
    posted.Run();

    EXPECT_TRUE(ProcessProbe::InputClosed(input));
    EXPECT_TRUE(NoStreamWithinASecond()) << "a stream records after the last stop";
    EXPECT_EQ(ProcessProbe::Threads(), threadsBefore) << "a thread outlived its worker";
    // A kept connection's descriptors vary by a few with the shared-memory
    // pools the server handed over (PipeWire 1.4, PulseAudio 17); a stream
    // or connection leaked per cycle would add many more.
    EXPECT_LE(ProcessProbe::OpenFiles(), filesBefore + 8) << "descriptors leaked per cycle";
    EXPECT_GT(control.Started(), 50u);
    ProcessProbe::Report("workers_started", control.Started());
    owned.reset();
    EXPECT_EQ(ProcessProbe::OpenFiles(), filesWithoutInput) << "a descriptor outlived the input";
}
