// The whole window, grabbed. Runs twice: at device pixel ratio 1 and under
// QT_SCALE_FACTOR=2, where the logical layout must stay as it is and the
// bars must be drawn at device resolution, not scaled up from ratio 1.
#include "Pixels.h"
#include "Unit1.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// True when every aligned 2 x 2 block of the rectangle is one colour: what a
// ratio-1 picture blown up to ratio 2 looks like.
bool PixelDoubled(const QImage& image, const QRect& area) {
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p)
                return false;
        }
    }
    return true;
}

} // namespace

TEST(WindowGrab, SameLogicalLayoutAtDeviceResolution) {
    const qreal ratio = qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? 2.0 : 1.0;
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.devicePixelRatioF(), ratio);
    EXPECT_EQ(form.frameGeometry().size(), QSize(298, 621));

    // Positions and the segments they light: round(position / 260 * 74).
    struct Bar {
        QRect geometry;
        double position;
        int lit;
    };
    const Bar bars[] = {
        {{8, 56, 16, 529}, 0, 0},      {{40, 55, 16, 529}, 35, 10},   {{72, 55, 16, 529}, 70, 20},
        {{104, 55, 16, 529}, 100, 28}, {{136, 55, 16, 529}, 130, 37}, {{168, 55, 16, 529}, 160, 46},
        {{200, 55, 16, 529}, 200, 57}, {{232, 55, 16, 529}, 240, 68}, {{264, 55, 16, 529}, 260, 74},
    };
    for (std::size_t i = 0; i < 9; ++i)
        form.Bars[i]->SetPosition(bars[i].position);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Bars[8]->ShownLitEnd() == 74; }, 2000));
    EXPECT_EQ(form.Button1->geometry(), QRect(0, 0, 75, 25));
    EXPECT_EQ(form.Button2->geometry(), QRect(0, 24, 75, 25));

    const QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), form.size() * ratio);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const Bar& bar = bars[i];
        EXPECT_EQ(form.Bars[i]->geometry(), bar.geometry);
        // Where the layout puts the bar, the window's pixels show it.
        const QRect device(bar.geometry.topLeft() * ratio, bar.geometry.size() * ratio);
        const Pixels::Segments column = Pixels::CountSegments(
            image, device.center().x(), device.top(), device.top() + device.height());
        EXPECT_EQ(column.lit, bar.lit);
        EXPECT_EQ(column.unlit, 74 - bar.lit);
        EXPECT_EQ(image.copy(device),
                  form.Bars[i]->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << "the window shows the bar as the bar draws itself";
        if (ratio == 2) {
            EXPECT_FALSE(PixelDoubled(image, device)) << "circles drawn at device resolution";
        }
    }
}
