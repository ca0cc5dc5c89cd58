// The main window on Qt's offscreen platform, capturing through real ALSA
// from a file PCM with known bytes.
#include "AlsaTestConfig.h"
#include "BoxCatcher.h"
#include "ProcessProbe.h"
#include "Samples.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WorkerNews.h"
#include "capture/EAuException.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class Window : public ::testing::Test {
protected:
    void Open(bool withCapture = true) {
        if (withCapture) {
            m_captured = Samples::Ramp();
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
    // Stop goes before the worker's next call, so it may close the capture
    // between a pass's BeginReading and ReadChunk: the read then fails, and
    // that is the only failure a stop may cause.
    if (std::exception_ptr failure = WorkerThread->FatalException()) {
        try {
            std::rethrow_exception(failure);
        } catch (const EAuException& e) {
            EXPECT_NE(std::string(e.what()).find("NotReading"), std::string::npos) << e.what();
        }
    }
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

// What tapbars(1) says of the keyboard: start has the focus, Tab and
// Shift+Tab move it between the buttons (never to a bar), Space presses.
TEST_F(Window, KeyboardMovesFocusBetweenTheButtonsAndSpacePresses) {
    Open();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    ASSERT_EQ(QApplication::focusWidget(), Form1->Button1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_NE(WorkerThread, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 3000));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form1->Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(WorkerThread->Terminated());
    ASSERT_TRUE(WorkerEnds());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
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

TEST_F(Window, CaptureFailureIsShownOnceAndTheWindowCarriesOn) {
    struct Case {
        void (AlsaTestConfig::*configure)();
        const char* message;
    };
    const Case cases[] = {
        {&AlsaTestConfig::UseNoDevice,
         "Recording stopped because this computer has no sound input."},
        {&AlsaTestConfig::UseMissingCard,
         "Recording stopped because no sound server is running and the sound input could not "
         "be opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        AlsaTestConfig config; // a new path: ALSA reads it afresh
        (config.*c.configure)();
        TApplication::Instance()->CreateForm(Form1);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iLedBar3->SetPosition(77);
        BoxCatcher boxes;
        Click(Form1->Button1);
        ASSERT_TRUE(WorkerEnds());
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.count == 1; }, 2000));
        EXPECT_EQ(boxes.text, QString::fromUtf8(c.message));
        DeliverEndOf(*WorkerThread);
        EXPECT_EQ(boxes.count, 1) << "one box per failure";
        EXPECT_NE(WorkerThread->FatalException(), nullptr) << "still names the ended worker";
        EXPECT_EQ(Form1->iLedBar3->Position(), 77) << "bars keep their positions";
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));

        // The window keeps working: a second start fails and says so again.
        Click(Form1->Button1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.count == 2; }, 2000));
        Click(Form1->Button2);
        ASSERT_TRUE(WorkerEnds());
        DeliverEndOf(*WorkerThread);
        EXPECT_EQ(boxes.count, 2) << "stop shows nothing";
    }
}

TEST_F(Window, StopAtAnyPointOfAPassShowsNothing) {
    Open();
    BoxCatcher boxes;
    // 200 ms passes; Stop lands before, inside and after the read.
    for (int delay : {0, 1, 5, 20, 60, 120, 199, 230, 400}) {
        Click(Form1->Button1);
        ASSERT_FALSE(WorkerThread->Finished());
        QTest::qWait(delay);
        Click(Form1->Button2);
        ASSERT_TRUE(WorkerEnds()) << "delay " << delay;
        DeliverEndOf(*WorkerThread);
        EXPECT_TRUE(boxes.text.isEmpty()) << "delay " << delay << ": " << boxes.text.toStdString();
        EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1)) << "delay " << delay;
    }
}

TEST_F(Window, StartRightAfterStopCapturesAgain) {
    Open();
    BoxCatcher boxes;
    Click(Form1->Button1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 3000));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        TMyThread* stopped = WorkerThread.get();
        QTest::qWait(round * 37); // stop at different points of a pass
        Click(Form1->Button2);
        // Straight after, the stopped worker is most likely still ending its
        // pass; 30 ms later it may have.
        QTest::qWait(round % 2 ? 30 : 0);
        Click(Form1->Button1);
        for (TiLedBar* bar : Form1->Bars)
            bar->SetPosition(0);
        // Bounded by the pass the stopped worker was in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return WorkerThread.get() != stopped; }, 1000));
        EXPECT_FALSE(WorkerThread->Terminated());
        EXPECT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 3000));
    }
    Click(Form1->Button2);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(boxes.text.isEmpty()) << boxes.text.toStdString();
}

TEST_F(Window, StartWhileTheStoppedWorkerEndsItsPassWaitsForIt) {
    Open();
    // Passes of 2 s, so that the clicks below land inside a read however
    // busy the machine is.
    Form1->DXAudioIn1->PollingInterval = 2000;
    Click(Form1->Button1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 10000));
    // Told to stop, the worker is still inside its read: Stop's own
    // EndReading would wait for that read, so set only the flag here. The
    // worker shows its bars, then goes into the next read; nothing tells
    // when, so give it 300 ms of the read's 2 s.
    QTest::qWait(300);
    TMyThread* stopped = WorkerThread.get();
    stopped->Terminate();
    Click(Form1->Button1);
    ASSERT_FALSE(stopped->Finished()) << "the pass ended too soon to test this";
    EXPECT_EQ(WorkerThread.get(), stopped) << "no second worker beside the first";
    for (TiLedBar* bar : Form1->Bars)
        bar->SetPosition(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return WorkerThread.get() != stopped; }, 10000));
    EXPECT_FALSE(WorkerThread->Terminated());
    EXPECT_TRUE(QTest::qWaitFor([this] { return BarsShowCapture(); }, 10000));

    // Stop cancels such a start.
    QTest::qWait(300);
    stopped = WorkerThread.get();
    stopped->Terminate();
    Click(Form1->Button1);
    ASSERT_FALSE(stopped->Finished()) << "the pass ended too soon to test this";
    Click(Form1->Button2);
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 10000));
    DeliverEndOf(*WorkerThread);
    EXPECT_EQ(WorkerThread.get(), stopped);
    EXPECT_TRUE(ProcessProbe::InputClosed(*Form1->DXAudioIn1));
}

TEST_F(Window, ClosingWithAFailureBoxUpExitsCleanly) {
    Open(false);
    // The box comes up inside Run(); the window is closed under it.
    BoxCatcher boxes([] { Form1->close(); });
    Click(Form1->Button1);
    EXPECT_EQ(TApplication::Instance()->Run(), 0);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(Window, WindowGoneWithAFailureOnItsWayShowsNothing) {
    Open(false);
    BoxCatcher boxes;
    Click(Form1->Button1);
    // Let the worker fail without running the window's event loop, so the
    // news is still queued when the window goes.
    while (!WorkerThread->Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TApplication::Instance()->CreateForm(Form1); // replaces, and so destroys, the window
    QCoreApplication::sendPostedEvents();        // the ended worker's news, joined with the window
    EXPECT_EQ(boxes.count, 0);
    EXPECT_EQ(WorkerThread, nullptr);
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
    Form1->Button2->SetOnClick([](QObject*) { throw std::runtime_error("handler failed"); });
    Click(Form1->Button2);
    EXPECT_EQ(boxes.text, "An unexpected fault in tapbars stopped what it was doing.");
    EXPECT_EQ(boxes.details, "Error: handler failed");
    EXPECT_TRUE(Form1->isVisible());
}
