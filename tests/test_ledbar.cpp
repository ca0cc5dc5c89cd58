// The LED bar as the window sets it up: clamping, repaints, painted look.
// Runs twice: at device pixel ratio 1 and under QT_SCALE_FACTOR=2.
#include "Pixels.h"
#include "Unit1.h"

#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Pixels::CountSegments;
using Pixels::Segments;

// Shows a real TForm1 for each test and watches one of its bars, so the bar is tested with the
// settings the window gives it. The spy sits on the bar as an event filter and records its paints;
// tests set a position, call Settle, then read the spy or grab the bar's image.
class LedBar : public ::testing::Test {
protected:
    void SetUp() override {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        m_bar = m_form->iLedBar2;
        m_bar->installEventFilter(&m_spy);
    }

    // The second pass handles what the first one leaves queued, such as a repaint asked for by a
    // delivered call.
    void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TForm1> m_form;
    TiLedBar* m_bar = nullptr;
    Pixels::PaintSpy m_spy;
};

} // namespace

TEST_F(LedBar, PositionIsClampedToItsRange) {
    const std::pair<double, double> cases[] = {{-5, 0},    {0, 0},     {0.5, 0.5}, {130, 130},
                                               {255, 255}, {260, 260}, {1e9, 260}};
    for (const auto& [set, expected] : cases) {
        m_bar->SetPosition(set);
        EXPECT_EQ(m_bar->Position(), expected) << "set " << set;
    }
}

TEST_F(LedBar, RepaintsOnlyTheSegmentsThatChange) {
    m_bar->SetPosition(130);
    Settle();
    EXPECT_GE(m_spy.paints, 1);

    m_spy.Reset();
    m_bar->SetPosition(130);
    Settle();
    EXPECT_EQ(m_spy.paints, 0) << "equal value";

    // 130 / 260 * 74 = 37, and 130.4 gives 37.1, which rounds to 37 again.
    m_bar->SetPosition(130.4); // same segments lit
    Settle();
    EXPECT_EQ(m_spy.paints, 0) << "no segment changed";

    // 140 / 260 * 74 = 39.8, which rounds to 40, up from 37.
    m_bar->SetPosition(140); // three more segments
    Settle();
    ASSERT_GE(m_spy.paints, 1);
    // The box spans all painted areas, so a stray paint far from the three segments makes it too
    // tall as well.
    const QRect band = m_spy.painted.boundingRect();
    EXPECT_LE(band.height(), 3 * 7) << "repainted more than the three segments";
    EXPECT_LE(band.width(), m_bar->width());
}

TEST_F(LedBar, PaintedSegmentsMatchThePosition) {
    struct Case {
        double position;
        int lit;
    };
    // 529 pixels tall: 74 segments of 5 + 2 inside the border and margin.
    const Case cases[] = {{0, 0}, {130, 37}, {255, 73}, {260, 74}};
    const qreal ratio = m_bar->devicePixelRatioF();
    // An unset variable reads as 0 and expects ratio 1. This catches a run in which the scale
    // factor had no effect.
    EXPECT_EQ(ratio, qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? 2.0 : 1.0);
    for (const Case& c : cases) {
        m_bar->SetPosition(c.position);
        Settle();
        const QImage image = m_bar->grab().toImage();
        ASSERT_EQ(image.height(), qRound(529 * ratio));
        const Segments found = CountSegments(image);
        EXPECT_EQ(found.lit, c.lit) << "position " << c.position;
        EXPECT_EQ(found.unlit, 74 - c.lit) << "position " << c.position;
        EXPECT_TRUE(found.litBelowUnlit) << "position " << c.position;
        EXPECT_TRUE(found.exactColours) << "position " << c.position;
        // Drawn at device resolution: each circle spans about 5 logical pixels.
        EXPECT_GE(found.shortestRun, qRound(4 * ratio)) << "position " << c.position;
    }
}

TEST_F(LedBar, ValueSetFromAnotherThreadReachesThePaintedBar) {
    std::thread producer([this] {
        for (int round = 0; round < 200; ++round) {
            for (int value = 0; value < 256; ++value)
                m_bar->SetPosition(value);
        }
        m_bar->SetPosition(200);
    });
    // Joining first keeps this thread out of its event loop until all 51,201 values are set, so
    // the bar must end on the last one.
    producer.join();
    // round(200 / 260 * 74) = 57 segments.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_bar->ShownLitEnd() == 57; }, 2000));
    Settle();
    EXPECT_EQ(CountSegments(m_bar->grab().toImage()).lit, 57);
}
