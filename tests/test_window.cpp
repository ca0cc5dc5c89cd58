// The main window on Qt's offscreen platform, capturing through real ALSA
// from a file PCM with known bytes.
#include "AlsaTestConfig.h"
#include "ProcessProbe.h"
#include "Unit1.h"
#include "platform/EAuException.h"
#include "platform/TApplication.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Window : public ::testing::Test {
protected:
    void Open(bool withCapture = true) {
        if (withCapture) {
            m_captured = AlsaTestConfig::Ramp();
            m_config.UseFileCapture(m_captured);
        } else {
            m_config.UseNoDevice();
        }
        TApplication::Instance()->CreateForm(Form1);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    void Click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    bool BarsShowCapture() const {
        for (std::size_t i = 0; i < 9; ++i) {
            const auto offset = static_cast<std::size_t>(TMyThread::Taps[i].offset);
            if (Form1->Bars[i]->Position() != m_captured[offset])
                return false;
        }
        return true;
    }

    static bool WorkerEnds() {
        return QTest::qWaitFor([] { return WorkerThread->Finished(); }, 3000);
    }

    AlsaTestConfig m_config;
    std::vector<std::uint8_t> m_captured;
};

// Answers the next message box: keeps its text, then closes it.
class BoxCatcher {
public:
    explicit BoxCatcher(std::function<void()> onSeen = {})
        : m_onSeen(std::move(onSeen)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (m_onSeen)
                    m_onSeen();
                text = box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QString text;

private:
    std::function<void()> m_onSeen;
    QTimer m_timer;
};

} // namespace

TEST_F(Window, OpensAsDescribed) {
    Open();
    EXPECT_EQ(Form1->objectName(), "Form1");
    EXPECT_EQ(Form1->windowTitle(), "Form1");
    EXPECT_EQ(Form1->frameGeometry(), QRect(192, 107, 298, 621)); // no frame offscreen

    struct Placed {
        const char* name;
        QRect geometry;
    };
    const Placed placed[] = {
        {"Button1", {0, 0, 75, 25}},      {"Button2", {0, 24, 75, 25}},
        {"iLedBar1", {8, 56, 16, 529}},   {"iLedBar2", {40, 55, 16, 529}},
        {"iLedBar3", {72, 55, 16, 529}},  {"iLedBar4", {104, 55, 16, 529}},
        {"iLedBar5", {136, 55, 16, 529}}, {"iLedBar6", {168, 55, 16, 529}},
        {"iLedBar7", {200, 55, 16, 529}}, {"iLedBar8", {232, 55, 16, 529}},
        {"iLedBar9", {264, 55, 16, 529}},
    };
    for (const Placed& p : placed) {
        auto* widget = Form1->findChild<QWidget*>(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
    }
    EXPECT_EQ(Form1->Button1->text(), "start");
    EXPECT_EQ(Form1->Button2->text(), "stop");
    EXPECT_EQ(Form1->Button1->nextInFocusChain(), Form1->Button2);

    for (TiLedBar* bar : Form1->Bars) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_EQ(bar->PositionMin(), 0);
        EXPECT_EQ(bar->PositionMax(), 260);
        EXPECT_EQ(bar->Position(), 0);
        EXPECT_EQ(bar->SegmentStyle(), ilbssCircle);
        EXPECT_TRUE(bar->FillReferenceEnabled());
        EXPECT_EQ(bar->FillReferenceValue(), 0);
        EXPECT_EQ(bar->BorderStyle(), ibsLowered);
        EXPECT_EQ(bar->SectionEnd1(), 50);
        EXPECT_EQ(bar->SectionEnd2(), 75);
        EXPECT_EQ(bar->SectionEnd3(), 0);
        EXPECT_EQ(bar->SectionEnd4(), 0);
        EXPECT_EQ(bar->SectionCount(), 1);
        EXPECT_EQ(bar->SectionColor1(), clLime);
        EXPECT_EQ(bar->SegmentDirection(), idUp);
        EXPECT_EQ(bar->SegmentSize(), 5);
        EXPECT_EQ(bar->SegmentSpacing(), 2);
        EXPECT_EQ(bar->SegmentMargin(), 2);
        EXPECT_EQ(bar->BackGroundColor(), clBlack);
        EXPECT_TRUE(bar->ShowOffSegments());
    }

    const TDXAudioIn& in = *Form1->DXAudioIn1;
    EXPECT_EQ(in.DeviceNumber, 0);
    EXPECT_EQ(in.InSampleRate, 8000u);
    EXPECT_EQ(in.InBitsPerSample, 16u);
    EXPECT_EQ(in.InChannels, 1u);
    EXPECT_EQ(in.FramesInBuffer, 65536u);
    EXPECT_EQ(in.PollingInterval, 200u);
    EXPECT_EQ(in.SamplesToRead, -1);
    EXPECT_EQ(in.RecTime, -1);
    EXPECT_FALSE(in.OnOverrun);
    EXPECT_EQ(WorkerThread, nullptr);
}

TEST_F(Window, StartShowsCapturedBytesAndStopEndsTheWorker) {
    Open();
    Click(Form1->Button1);
    ASSERT_NE(WorkerThread, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 3000));

    Click(Form1->Button2);
    EXPECT_TRUE(WorkerThread->Terminated());
    ASSERT_TRUE(WorkerEnds());
    EXPECT_EQ(WorkerThread->FatalException(), nullptr);
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
    EXPECT_TRUE(BarsShowCapture()) << "bars keep their last positions";

    // A second Stop changes nothing; Start runs a new worker.
    Click(Form1->Button2);
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
    TMyThread* first = WorkerThread.get();
    Click(Form1->Button1);
    ASSERT_NE(WorkerThread, nullptr);
    EXPECT_FALSE(WorkerThread->Terminated());
    Click(Form1->Button2);
    ASSERT_TRUE(WorkerEnds());
    (void)first;
}

TEST_F(Window, StopBeforeStartDoesNothing) {
    Open();
    Click(Form1->Button2);
    EXPECT_EQ(WorkerThread, nullptr);
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(Window, StartWhileRunningKeepsTheRunningWorker) {
    Open();
    Click(Form1->Button1);
    TMyThread* running = WorkerThread.get();
    Click(Form1->Button1);
    EXPECT_EQ(WorkerThread.get(), running);
    EXPECT_FALSE(running->Finished());
    Click(Form1->Button2);
    ASSERT_TRUE(WorkerEnds());
}

TEST_F(Window, RapidClickingEndsClean) {
    Open();
    for (int i = 0; i < 40; ++i) {
        Click(i % 3 == 2 ? Form1->Button2 : Form1->Button1);
        QTest::qWait(i % 7);
    }
    Click(Form1->Button2);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
    Click(Form1->Button1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 3000));
    Click(Form1->Button2);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
}

TEST_F(Window, ClosingWhileRunningStopsTheWorkerAndExitsCleanly) {
    Open();
    Click(Form1->Button1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 3000));
    ASSERT_FALSE(WorkerThread->Finished());
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    EXPECT_EQ(TApplication::Instance()->Run(), 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(WorkerThread, nullptr);
}

TEST_F(Window, WithoutACaptureDeviceStartChangesNothing) {
    Open(false);
    BoxCatcher boxes;
    Click(Form1->Button1);
    ASSERT_TRUE(WorkerEnds());
    ASSERT_NE(WorkerThread->FatalException(), nullptr);
    EXPECT_THROW(std::rethrow_exception(WorkerThread->FatalException()), EAuException);
    for (TiLedBar* bar : Form1->Bars)
        EXPECT_EQ(bar->Position(), 0);
    QTest::qWait(50);
    EXPECT_TRUE(boxes.text.isEmpty()) << "a worker's failure is not shown";
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(Window, ThreadCreationErrorIsShownAndTheWindowStays) {
    Open();
    // The system refuses the thread until the error box shows.
    ProcessProbe::RefuseNewThreads refuse;
    BoxCatcher boxes([&refuse] { refuse.Restore(); });
    Click(Form1->Button1);
    refuse.Restore();

    EXPECT_EQ(boxes.text, "Thread creation error: Resource temporarily unavailable");
    EXPECT_EQ(WorkerThread, nullptr) << "keeps its earlier value";
    EXPECT_TRUE(Form1->isVisible());

    // The window carries on: a click that throws is shown and survived too.
    Form1->Button2->SetOnClick([](QObject*) { throw EAuException("handler failed"); });
    Click(Form1->Button2);
    EXPECT_EQ(boxes.text, "handler failed");
    EXPECT_TRUE(Form1->isVisible());
}
