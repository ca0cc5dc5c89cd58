// The window capturing through the rig's real sound server (ServerRig.h).
#include "BoxCatcher.h"
#include "LoadRoom.h"
#include "ServerRig.h"
#include "TApplication.h"
#include "TErrorText.h"
#include "Unit1.h"
#include "WorkerNews.h"
#include "capture/EAuException.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Every bar shows value; a bar whose sample may fall in the silence a new
// capture starts with may show 0 instead.
bool AllBarsShow(double value) {
    for (const TMyThread::Tap& tap : TMyThread::Taps) {
        const double shown = Form1->Bars[tap.bar]->Position();
        const bool inSilence =
            static_cast<std::size_t>(tap.offset) / 2 < ServerRig::LeadingSilence();
        if (shown != value && !(inSilence && shown == 0))
            return false;
    }
    return true;
}

std::string Message(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// Opens the window, clicks "start" and waits until the bars show the
// sample 0x1234 that the server plays. A server may go without a complete
// pass for answerLimit before the box.
void OpenAndStartCapturing(std::chrono::milliseconds answerLimit = TPulseCapture::Budget) {
    ServerRig::Play(0x1234);
    TApplication::Instance()->CreateForm(Form1);
    Form1->DXAudioIn1->AnswerLimit = static_cast<unsigned>(answerLimit.count());
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x34); }, 8000));
}

} // namespace

// A server restarted while the window captures is the same start's: no box,
// and the bars go on with what the new server plays. One that stays away
// ends the worker with one box 3 s after the last pass that captured,
// naming the server (a kill must not send "default" to ALSA, whose message
// would name the ALSA device); a new "start" captures once it runs again.
// The restart is tried with a longer limit, so that how fast the rig brings
// a server back (a figure, rig_back_ms) is no part of the test.
TEST(WindowPulse, ServerRestartIsRiddenOutAndOneGoneForGoodEndsWithOneBox) {
    REQUIRE_SERVER_RIG();
    BoxCatcher boxes;
    constexpr std::chrono::milliseconds restartLimit{30000};
    ASSERT_NO_FATAL_FAILURE(OpenAndStartCapturing(restartLimit));

    const auto restarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(ServerRig::KillServer());
    ASSERT_TRUE(ServerRig::RelaunchServer());
    EXPECT_EQ(ServerRig::BackTooLate(restarted, restartLimit - std::chrono::seconds(5)), "");
    ServerRig::Play(0x2121);
    EXPECT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x21); }, 8000))
        << "worker "
        << (WorkerThread->Finished() ? Message(WorkerThread->FatalException())
                                     : std::string("runs"));
    EXPECT_FALSE(WorkerThread->Finished());
    EXPECT_EQ(boxes.count, 0) << boxes.text.toStdString();

    // Gone for good, under the limit users have.
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 3000));
    Form1->DXAudioIn1->AnswerLimit = static_cast<unsigned>(TPulseCapture::Budget.count());
    ServerRig::Play(0x1234);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x34); }, 8000));
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(ServerRig::KillServer());
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 8000))
        << "the worker hangs on a dead server";
    // 3 s from the last pass that captured: about a polling interval before
    // the kill, later on a loaded machine.
    EXPECT_GE(std::chrono::steady_clock::now() - killed,
              TPulseCapture::Budget - std::chrono::milliseconds(200) - LoadRoom);
    const std::string message = Message(WorkerThread->FatalException());
    EXPECT_NE(message.find(std::getenv("TAPBARS_RIG_DIR")), std::string::npos) << message;
    EXPECT_NE(message.find("ServerGone"), std::string::npos) << message;
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.count == 1; }, 1000)) << message;
    const TErrorText::Message words = TErrorText::ForException(WorkerThread->FatalException());
    EXPECT_EQ(boxes.text, words.headline);
    EXPECT_EQ(boxes.details, words.details);
    // The server's socket path is for the details only.
    EXPECT_TRUE(boxes.details.contains(QString::fromLocal8Bit(std::getenv("TAPBARS_RIG_DIR"))))
        << boxes.details.toStdString();
    EXPECT_TRUE(Form1->isVisible());
    DeliverEndOf(*WorkerThread);
    const double last = Form1->iLedBar9->Position();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->iLedBar9->Position(), last) << "bars keep their last positions";

    ASSERT_TRUE(ServerRig::RelaunchServer());
    ServerRig::Play(0x2222);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x22); }, 10000))
        << "bar 1 shows " << Form1->iLedBar1->Position() << "; worker "
        << (WorkerThread->Finished() ? "ended: " + Message(WorkerThread->FatalException())
                                     : std::string("runs"));
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 3000));
    DeliverEndOf(*WorkerThread);
    EXPECT_EQ(boxes.count, 1) << "stop shows nothing";
}

TEST(WindowPulse, BarsShowTheLowBytesAndStopClosesTheStreamWithinASecond) {
    REQUIRE_SERVER_RIG();
    ServerRig::Play(-2); // bytes FE FF
    TApplication::Instance()->CreateForm(Form1);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0xFE); }, 8000)) << "round " << round;
        QTest::qWait(round * 90); // stop at different points of a pass
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return ServerRig::CaptureStreams().empty(); }, 1000))
            << "round " << round << ": " << ServerRig::CaptureStreams();
        ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 1000));
        for (TiLedBar* bar : Form1->Bars)
            bar->SetPosition(0);
    }
}

// A server that takes connections but answers nothing (SIGSTOP): the worker
// ends with one box after about 3 s; "stop" and closing the window return
// within one polling interval; once the server answers again, "start"
// captures.
TEST(WindowPulse, HungServerEndsTheWorkerWithOneBoxAndNeverHoldsTheWindowUp) {
    REQUIRE_SERVER_RIG();
    using Clock = std::chrono::steady_clock;
    const auto msSince = [](Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    // One polling interval, with room for a loaded machine.
    constexpr long bound = 200 + LoadRoom.count();
    BoxCatcher boxes;
    ASSERT_NO_FATAL_FAILURE(OpenAndStartCapturing());

    ServerRig::HungServer hung;
    ASSERT_TRUE(hung.Hung());
    const Clock::time_point hungAt = Clock::now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.count == 1; }, 10000))
        << "no box: the worker " << (WorkerThread->Finished() ? "ended" : "runs");
    EXPECT_LT(msSince(hungAt), 6000);
    EXPECT_NE(Message(WorkerThread->FatalException()).find("NoAnswer"), std::string::npos);
    EXPECT_EQ(boxes.text, TErrorText::ForException(WorkerThread->FatalException()).headline);
    EXPECT_TRUE(Form1->isVisible());

    // Still hung: "stop" at several points of a pass.
    for (int delay : {60, 250, 700}) {
        SCOPED_TRACE(delay);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QTest::qWait(delay);
        const Clock::time_point click = Clock::now();
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        EXPECT_LE(msSince(click), bound) << "stop waited for the server";
        ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 1000));
        DeliverEndOf(*WorkerThread);
    }
    EXPECT_EQ(boxes.count, 1) << "stop shows nothing";

    ASSERT_TRUE(hung.Resume());
    ServerRig::Play(0x2222);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x22); }, 10000))
        << "no capture after the server came back";

    // Hung again, the window closes while the worker runs.
    ServerRig::HungServer again;
    ASSERT_TRUE(again.Hung());
    QTest::qWait(400);
    Clock::time_point closeAsked;
    QTimer::singleShot(0, Form1, [&closeAsked] {
        closeAsked = Clock::now();
        Form1->close();
    });
    EXPECT_EQ(TApplication::Instance()->Run(), 0);
    EXPECT_LE(msSince(closeAsked), bound) << "closing waited for the server";
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(boxes.count, 1);
}
