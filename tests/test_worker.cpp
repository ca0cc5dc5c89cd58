// The worker's taps and pass loop, against a scripted input and plain bars.
#include "AlsaTestConfig.h"
#include "Unit2.h"
#include "platform/EAuException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t FullBlock = 2 * 65536;
constexpr double Untouched = -1;

struct FakeBar {
    double position = Untouched;
    void SetPosition(double value) { position = value; }
};

struct Bars {
    std::array<FakeBar, 9> bar;
    std::array<FakeBar*, 9> refs{&bar[0], &bar[1], &bar[2], &bar[3], &bar[4],
                                 &bar[5], &bar[6], &bar[7], &bar[8]};
    FakeBar* operator[](std::size_t i) { return refs[i]; }
};

double LowByteAtTap(const std::vector<std::uint8_t>& block, std::size_t bar) {
    return block[static_cast<std::size_t>(TMyThread::Taps[bar].offset)];
}

} // namespace

TEST(WorkerTaps, ReturnedCountDecidesWhichBarsChange) {
    const auto block = AlsaTestConfig::Ramp(FullBlock / 2);
    struct Case {
        std::int32_t count;
        std::size_t barsReached;
    };
    const Case cases[] = {{0, 0},    {-1, 0},   {1, 0},    {11, 1},
                          {1001, 6}, {1500, 8}, {1501, 9}, {FullBlock, 9}};
    for (const Case& c : cases) {
        Bars bars;
        TMyThread::ApplyTaps(block.data(), c.count, bars);
        for (std::size_t i = 0; i < 9; ++i) {
            const double expected = i < c.barsReached ? LowByteAtTap(block, i) : Untouched;
            EXPECT_EQ(bars.bar[i].position, expected) << "count " << c.count << ", bar " << i + 1;
        }
    }
}

TEST(WorkerTaps, EachTapShowsTheLowByteOfItsSample) {
    struct Case {
        std::int16_t sample;
        double shown;
    };
    const Case cases[] = {{0, 0}, {255, 255}, {-1, 255}, {256, 0}, {0x1234, 0x34}};
    for (const Case& c : cases) {
        const auto block =
            AlsaTestConfig::Samples(std::vector<std::int16_t>(FullBlock / 2, c.sample));
        Bars bars;
        TMyThread::ApplyTaps(block.data(), FullBlock, bars);
        for (std::size_t i = 0; i < 9; ++i)
            EXPECT_EQ(bars.bar[i].position, c.shown) << "sample " << c.sample << ", bar " << i + 1;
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
    };

    std::vector<Pass> passes;
    std::vector<std::string> log;
    std::vector<std::uint32_t> wanted;
    TThread* stopAfterLastPass = nullptr;

    void BeginReading() override {
        log.push_back("Begin");
        if (passes[m_next].failBegin)
            throw EAuException("Capture device \"fake\": cannot open for capture: No such device");
    }
    void EndReading() noexcept override { log.push_back("End"); }
    void ReadChunk(std::uint8_t*& buffer, std::uint32_t& bytes) override {
        log.push_back("Read");
        wanted.push_back(bytes);
        Pass& pass = passes[m_next++];
        buffer = pass.block.data();
        bytes = std::min(bytes, pass.count);
        if (m_next == passes.size())
            stopAfterLastPass->Terminate(); // as Stop would, mid-pass
    }

private:
    std::size_t m_next = 0;
};

class Worker : public TThread {
public:
    Worker(ScriptedInput& input, Bars& bars)
        : m_input(input)
        , m_bars(bars) {
        input.stopAfterLastPass = this; // before the body starts
    }

protected:
    void Execute() override { TMyThread::RunPasses(*this, m_input, m_bars); }

private:
    ScriptedInput& m_input;
    Bars& m_bars;
};

} // namespace

TEST(WorkerPasses, ReopenReadShowAndCloseWhenStopped) {
    ScriptedInput input;
    const auto first = AlsaTestConfig::Ramp(FullBlock / 2, 0);
    const auto second = AlsaTestConfig::Ramp(FullBlock / 2, 7);
    const auto third = AlsaTestConfig::Ramp(FullBlock / 2, 11);
    input.passes = {{first, FullBlock}, {second, 1001}, {third, 1600}};
    Bars bars;
    auto worker = TThread::Create<Worker>(input, bars);
    worker->WaitFor();

    EXPECT_EQ(worker->FatalException(), nullptr);
    // Every pass closes, reopens and reads; the stopped worker closes last.
    const std::vector<std::string> expected{"End",  "Begin", "Read",  "End",  "Begin",
                                            "Read", "End",   "Begin", "Read", "End"};
    EXPECT_EQ(input.log, expected);
    // One short read must not lower what the next read may return.
    for (std::uint32_t w : input.wanted)
        EXPECT_EQ(w, TMyThread::WantedBytes);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(bars.bar[i].position, LowByteAtTap(third, i)) << "bar " << i + 1;
}

TEST(WorkerPasses, ShortReadLeavesTheFarBarsAsTheyWere) {
    ScriptedInput input;
    const auto first = AlsaTestConfig::Ramp(FullBlock / 2, 0);
    const auto second = AlsaTestConfig::Ramp(FullBlock / 2, 5);
    input.passes = {{first, FullBlock}, {second, 1001}};
    Bars bars;
    auto worker = TThread::Create<Worker>(input, bars);
    worker->WaitFor();
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(bars.bar[i].position, LowByteAtTap(i < 6 ? second : first, i)) << "bar " << i + 1;
}

TEST(WorkerPasses, FailureEndsTheWorkerAndKeepsTheException) {
    ScriptedInput input;
    const auto first = AlsaTestConfig::Ramp(FullBlock / 2, 0);
    input.passes = {{first, FullBlock}, {{}, 0, true}};
    Bars bars;
    auto worker = TThread::Create<Worker>(input, bars);
    worker->WaitFor();

    ASSERT_NE(worker->FatalException(), nullptr);
    EXPECT_THROW(std::rethrow_exception(worker->FatalException()), EAuException);
    const std::vector<std::string> expected{"End", "Begin", "Read", "End", "Begin"};
    EXPECT_EQ(input.log, expected);
    EXPECT_EQ(bars.bar[0].position, LowByteAtTap(first, 0)) << "bars keep their last positions";
}
