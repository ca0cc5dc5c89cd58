// The window under load: random start/stop clicking, closing while the
// worker runs, and a worker flooding the bars while the window paints.
#include "AlsaTestConfig.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "TApplication.h"
#include "Unit1.h"
#include "capture/EAuException.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

constexpr unsigned ShortPoll = 3; // ms: many passes in a short run

class StressWindow : public ::testing::Test {
protected:
    void SetUp() override { m_config.UseFileCapture(Samples::Ramp()); }

    void Open() {
        TApplication::Instance()->CreateForm(Form1);
        Form1->DXAudioIn1->PollingInterval = ShortPoll;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    AlsaTestConfig m_config;
};

// Counts the queued calls that reach a widget.
class CallCounter : public QObject {
public:
    int calls = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        calls += event->type() == QEvent::MetaCall;
        return false;
    }
};

} // namespace

TEST_F(StressWindow, ThousandRandomClicksEndWithOneWorkerAtMostAndTheCaptureClosed) {
    Open();
    const int threadsBefore = ProcessProbe::Threads();
    const long rssBefore = ProcessProbe::ResidentKiB();
    std::mt19937 random(4242);
    for (int i = 0; i < 1000; ++i) {
        const unsigned action = random() % 5;
        if (action <= 1) {
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        } else if (action == 2) {
            QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        } else if (action == 3) { // double stop
            QTest::mouseClick(Form1->Button2, Qt::LeftButton);
            QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        } else { // start while (probably) running
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        }
        QTest::qWait(static_cast<int>(random() % 4));
    }
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    if (WorkerThread)
        WorkerThread->WaitFor();
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
    EXPECT_EQ(ProcessProbe::Threads(), threadsBefore) << "more than the one worker ran";
    ProcessProbe::Report("rss_growth_kib", ProcessProbe::ResidentKiB() - rssBefore);
}

TEST_F(StressWindow, ClosingWhileRunningExitsCleanlyEveryTime) {
    using Clock = std::chrono::steady_clock;
    Clock::duration slowest{};
    for (int cycle = 0; cycle < 100; ++cycle) {
        Open();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return Form1->iLedBar1->Position() != 0; }, 2000));
        ASSERT_FALSE(WorkerThread->Finished());
        Clock::time_point closeAsked;
        QTimer::singleShot(0, Form1, [&closeAsked] {
            closeAsked = Clock::now();
            Form1->close();
        });
        ASSERT_EQ(TApplication::Instance()->Run(), 0);
        slowest = std::max(slowest, Clock::now() - closeAsked);
        ASSERT_EQ(Form1, nullptr);
        ASSERT_EQ(WorkerThread, nullptr);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count();
    ProcessProbe::Report("slowest_close_ms", ms);
    // One pass at most: a polling interval plus opening and closing.
    EXPECT_LT(ms, ShortPoll + 1000) << "closing waited for more than the current pass";
}

TEST_F(StressWindow, FloodedBarsCoalesceRepaintsAndPaintTheLastValue) {
    Open();
    std::vector<CallCounter> counters(9);
    for (std::size_t i = 0; i < 9; ++i)
        Form1->Bars[i]->installEventFilter(&counters[i]);

    // The window's thread is busy elsewhere while a worker sets 9 x 100,000
    // positions: the queue must hold one request per bar, not one per value.
    std::thread flood([] {
        for (int n = 0; n < 100000; ++n) {
            for (TiLedBar* bar : Form1->Bars)
                bar->SetPosition(n % 256);
        }
        for (std::size_t i = 0; i < 9; ++i)
            Form1->Bars[i]->SetPosition(static_cast<double>(20 * i + 10));
    });
    flood.join();
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(counters[i].calls, 1) << "bar " << i + 1;

    // Now while the window paints: the last value set is the one shown.
    std::atomic<bool> done{false};
    std::thread painter([&done] {
        for (int n = 0; n < 200000; ++n)
            Form1->iLedBar5->SetPosition(n % 256);
        Form1->iLedBar5->SetPosition(200);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents();
    painter.join();
    QCoreApplication::processEvents();
    // round(200 / 260 * 74) = 57 segments.
    EXPECT_EQ(Form1->iLedBar5->ShownLitEnd(), 57);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Form1->Bars[i]->Position(), i == 4 ? 200.0 : 20.0 * i + 10);
}
