// The window capturing through a real PulseAudio server (PulseRig.h).
#include "PulseRig.h"
#include "Unit1.h"
#include "platform/EAuException.h"
#include "platform/TApplication.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// True once each bar stands at exactly this value; plain != works because the expected positions
// are whole byte values. Reads Form1 directly, so the form must exist before a wait polls this.
bool AllBarsShow(double value) {
    for (TiLedBar* bar : Form1->Bars) {
        if (bar->Position() != value)
            return false;
    }
    return true;
}

// pactl prints one line per recording stream, so the stop test waits for an empty string. A line
// longer than the buffer arrives in pieces, which the appends join again.
std::string SourceOutputs() {
    std::string out;
    if (FILE* pipe = popen("pactl list short source-outputs", "r")) {
        char chunk[256];
        while (fgets(chunk, sizeof chunk, pipe))
            out += chunk;
        pclose(pipe);
    }
    return out;
}

// An exception_ptr can be read only by rethrowing it. Null must not reach rethrow_exception, so it
// falls through to "no error"; anything not derived from std::exception passes on to the caller.
std::string Message(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(WindowPulse, ServerKilledMidPassEndsTheWorkerAndARestartCapturesAgain) {
    REQUIRE_PULSE_RIG();
    PulseRig::Play(0x1234);
    TApplication::Instance()->CreateForm(Form1);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x34); }, 8000));

    ASSERT_TRUE(PulseRig::KillServer());
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 5000))
        << "the worker hangs on a dead server";
    // An ASSERT, because the next line rethrows the pointer and that must not be null.
    ASSERT_NE(WorkerThread->FatalException(), nullptr);
    EXPECT_THROW(std::rethrow_exception(WorkerThread->FatalException()), EAuException);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a worker's failure is not shown";
    const double last = Form1->iLedBar9->Position();
    // The wait keeps the event loop running, so a bar update still queued would be delivered and
    // caught by the comparison.
    QTest::qWait(300);
    EXPECT_EQ(Form1->iLedBar9->Position(), last) << "bars keep their last positions";

    // The ALSA configuration read while the server ran still routes
    // "default" to it; a new Start connects to the new server.
    ASSERT_TRUE(PulseRig::RelaunchServer());
    // The low byte 0x22 differs from the 0x34 the bars still hold, so only a new capture can
    // satisfy the wait below.
    PulseRig::Play(0x2222);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0x22); }, 10000))
        << "bar 1 shows " << Form1->iLedBar1->Position() << "; worker "
        << (WorkerThread->Finished() ? "ended: " + Message(WorkerThread->FatalException())
                                     : std::string("runs"));
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 3000));
}

TEST(WindowPulse, BarsShowTheLowBytesAndStopClosesTheStreamWithinASecond) {
    REQUIRE_PULSE_RIG();
    PulseRig::Play(-2); // bytes FE FF
    TApplication::Instance()->CreateForm(Form1);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return AllBarsShow(0xFE); }, 8000)) << "round " << round;
        QTest::qWait(round * 90); // stop at different points of a pass
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return SourceOutputs().empty(); }, 1000))
            << "round " << round << ": " << SourceOutputs();
        ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 1000));
        // Without the reset, the 254 left over from this round would satisfy the next round's wait
        // at once.
        for (TiLedBar* bar : Form1->Bars)
            bar->SetPosition(0);
    }
}
