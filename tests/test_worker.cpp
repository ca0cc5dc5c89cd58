// The worker's taps and pass loop, against a scripted input and plain bars.
#include "AlsaTestConfig.h"
#include "FakeBars.h"
#include "Samples.h"
#include "capture/EAuException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// 131072 bytes, or 65536 samples of 16 bits; FullBlock / 2 below is therefore a sample count.
constexpr std::int32_t FullBlock = 2 * 65536;
// What the bar at this index, counted from 0, should take from the block: the byte at its tap's
// offset, which is the low byte because samples lie little-endian.
double LowByteAtTap(const std::vector<std::uint8_t>& block, std::size_t bar) {
    return block[static_cast<std::size_t>(TMyThread::Taps[bar].offset)];
}

} // namespace

// A tap counts only when its byte lies inside the returned count, so offset n needs at least n + 1
// bytes. The ninth bar shows the edge: 1500 bytes reach eight bars, 1501 reach nine. Zero and
// negative counts change nothing.
TEST(WorkerTaps, ReturnedCountDecidesWhichBarsChange) {
    const auto block = Samples::Ramp(FullBlock / 2);
    struct Case {
        std::int32_t count;
        std::size_t barsReached;
    };
    const Case cases[] = {{0, 0},    {-1, 0},   {1, 0},    {11, 1},
                          {1001, 6}, {1500, 8}, {1501, 9}, {FullBlock, 9}};
    for (const Case& c : cases) {
        FakeBars bars;
        // The whole block is passed each time, so the count alone decides which bars change; the
        // others must still hold Untouched.
        TMyThread::ApplyTaps(block.data(), c.count, bars.Show());
        for (std::size_t i = 0; i < 9; ++i) {
            const double expected =
                i < c.barsReached ? LowByteAtTap(block, i) : FakeBars::Untouched;
            EXPECT_EQ(bars.position[i], expected) << "count " << c.count << ", bar " << i + 1;
        }
    }
}

TEST(WorkerTaps, EachTapShowsTheLowByteOfItsSample) {
    struct Case {
        std::int16_t sample;
        double shown;
    };
    // 256 is 0x0100 and must show 0; -1 is 0xFFFF and must show 255. Reading the high byte instead
    // would give 1 for 256 and 0x12 for the last case.
    const Case cases[] = {{0, 0}, {255, 255}, {-1, 255}, {256, 0}, {0x1234, 0x34}};
    for (const Case& c : cases) {
        const auto block = Samples::Bytes(std::vector<std::int16_t>(FullBlock / 2, c.sample));
        FakeBars bars;
        TMyThread::ApplyTaps(block.data(), FullBlock, bars.Show());
        for (std::size_t i = 0; i < 9; ++i)
            EXPECT_EQ(bars.position[i], c.shown) << "sample " << c.sample << ", bar " << i + 1;
    }
}

namespace {

// An input that serves one scripted block per pass and logs every call.
class ScriptedInput : public TAuInput {
public:
    struct Pass {
        std::vector<std::uint8_t> block;
        std::uint32_t count;
        bool failBegin = false;
        bool failRead = false;
    };

    // Filled before the worker starts and left alone while it runs, since ReadChunk hands out
    // pointers into these blocks. The log and wanted lists have no lock and are read after
    // WaitFor.
    std::vector<Pass> passes;
    std::vector<std::string> log;
    std::vector<std::uint32_t> wanted;
    // Stopped as Stop would, mid-pass, once its last block is served.
    std::atomic<TThread*> worker{nullptr};

    bool BeginReading(const TStopped& stopped) override {
        if (stopped()) {
            log.push_back("Begin refused");
            return false;
        }
        log.push_back("Begin");
        if (passes[m_next].failBegin)
            throw EAuException(TAuError::DeviceOpen,
                               {.device = "fake", .system = "No such device"});
        return true;
    }
    void EndReading() noexcept override { log.push_back("End"); }
    void ReadChunk(std::uint8_t*& buffer, std::uint32_t& bytes) override {
        log.push_back("Read");
        wanted.push_back(bytes);
        Pass& pass = passes[m_next++];
        if (pass.failRead)
            throw EAuException(TAuError::NotReading, {});
        buffer = pass.block.data();
        // A pass with count 1001 turns a request for 131072 bytes into 1001; the result is never
        // more than was asked for.
        bytes = std::min(bytes, pass.count);
        // Terminate comes while the last read is still under way, and the worker still shows that
        // block before it ends. A failing last pass has thrown above, so that worker ends by its
        // exception and not by a stop.
        if (m_next == passes.size()) {
            while (!worker) // set right after the worker is created
                std::this_thread::yield();
            worker.load()->Terminate();
        }
    }

private:
    std::size_t m_next = 0;
};

// The worker may already run before its pointer is stored, hence the wait in ReadChunk. It uses
// input and bars while it runs, so callers declare both before it and they are destroyed after it.
TThread::Ptr<TMyThread> StartWorker(ScriptedInput& input, FakeBars& bars) {
    auto worker = TThread::Create<TMyThread>(input, FullBlock, bars.Show());
    input.worker = worker.get();
    return worker;
}

} // namespace

TEST(WorkerPasses, ReopenReadShowAndCloseWhenStopped) {
    ScriptedInput input;
    const auto first = Samples::Ramp(FullBlock / 2, 0);
    const auto second = Samples::Ramp(FullBlock / 2, 7);
    const auto third = Samples::Ramp(FullBlock / 2, 11);
    // The 1600 bytes of the last pass exceed the 1501 the ninth bar needs, so all nine bars end on
    // the third block.
    input.passes = {{first, FullBlock}, {second, 1001}, {third, 1600}};
    FakeBars bars;
    auto worker = StartWorker(input, bars);
    worker->WaitFor();

    EXPECT_EQ(worker->FatalException(), nullptr);
    // Every pass closes, reopens and reads; the stopped worker closes last.
    const std::vector<std::string> expected{"End",  "Begin", "Read",  "End",  "Begin",
                                            "Read", "End",   "Begin", "Read", "End"};
    EXPECT_EQ(input.log, expected);
    // One short read must not lower what the next read may return.
    for (std::uint32_t w : input.wanted)
        EXPECT_EQ(w, static_cast<std::uint32_t>(FullBlock));
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(bars.position[i], LowByteAtTap(third, i)) << "bar " << i + 1;
}

TEST(WorkerPasses, ShortReadLeavesTheFarBarsAsTheyWere) {
    ScriptedInput input;
    const auto first = Samples::Ramp(FullBlock / 2, 0);
    const auto second = Samples::Ramp(FullBlock / 2, 5);
    // 1001 bytes reach six bars, so indexes 6 to 8 keep what the full first pass gave them.
    input.passes = {{first, FullBlock}, {second, 1001}};
    FakeBars bars;
    auto worker = StartWorker(input, bars);
    worker->WaitFor();
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(bars.position[i], LowByteAtTap(i < 6 ? second : first, i)) << "bar " << i + 1;
}

TEST(WorkerPasses, FailureEndsTheWorkerClosesTheCaptureAndKeepsTheException) {
    const auto first = Samples::Ramp(FullBlock / 2, 0);
    struct Case {
        const char* name;
        ScriptedInput::Pass failing;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"open fails", {{}, 0, true, false}, {"End", "Begin", "Read", "End", "Begin", "End"}},
        {"read fails",
         {{}, 0, false, true},
         {"End", "Begin", "Read", "End", "Begin", "Read", "End"}},
    };
    for (const Case& c : cases) {
        ScriptedInput input;
        // The good pass gives the bars known positions before the failure. It is not the last one,
        // so ReadChunk sends no stop and the exception alone ends the worker.
        input.passes = {{first, FullBlock}, c.failing};
        FakeBars bars;
        auto worker = StartWorker(input, bars);
        worker->WaitFor();

        ASSERT_NE(worker->FatalException(), nullptr) << c.name;
        EXPECT_THROW(std::rethrow_exception(worker->FatalException()), EAuException) << c.name;
        EXPECT_EQ(input.log, c.log) << c.name << ": the capture is closed last";
        EXPECT_EQ(bars.position[0], LowByteAtTap(first, 0))
            << c.name << ": bars keep their last positions";
    }
}

// "stop" that lands while the failed worker closes the capture (its
// EndReading waits for the input's lock, held by whoever reads) came after
// the failure: the failure is news, not a stopped worker's.
TEST(WorkerPasses, FailureIsTakenBeforeTheClosingEndReadingThatAStopMayOvertake) {
    class FailingInput : public TAuInput {
    public:
        std::atomic<TThread*> worker{nullptr};
        std::atomic<int> ends{0};

        bool BeginReading(const TStopped&) override { return true; }
        void ReadChunk(std::uint8_t*&, std::uint32_t&) override {
            throw EAuException(TAuError::DeviceRead,
                               {.device = "fake", .system = "Input/output error"});
        }
        // The closing one: "stop" comes while it waits.
        void EndReading() noexcept override {
            // The first call opens the pass, before anything has failed; a stop there would come
            // ahead of the failure. The second follows the exception from ReadChunk, so its
            // Terminate arrives after the failure.
            if (++ends < 2)
                return;
            while (!worker)
                std::this_thread::yield();
            worker.load()->Terminate();
        }
    };
    FailingInput input;
    FakeBars bars;
    // Declared before the worker because the callback writes to it by reference.
    TThread::TEnd end;
    auto worker = TThread::Create<TMyThread>(input, FullBlock, bars.Show(),
                                             [&end](const TThread::TEnd& how) { end = how; });
    input.worker = worker.get();
    worker->WaitFor();
    EXPECT_EQ(input.ends, 2) << "the capture is closed as the worker ends";
    EXPECT_NE(end.failure, nullptr);
    EXPECT_FALSE(end.stopped) << "a stop after the failure hid it";
}
