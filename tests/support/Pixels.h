#pragma once

// Helpers for looking at what a widget painted: shared by the widget tests
// and bench/paint.cpp, so they need Qt but no test framework.
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>

namespace Pixels {

// Counts paint events on the widgets it is installed on, and what they covered.
class PaintSpy : public QObject {
public:
    int paints = 0;
    QRegion painted;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    void Reset() {
        paints = 0;
        painted = QRegion();
    }
};

struct Segments {
    int lit = 0;
    int unlit = 0;
    bool litBelowUnlit = true; // no lit segment above an unlit one
    bool exactColours = true;  // lime lit, lime / 3 unlit
    int shortestRun = 1 << 30; // in pixels
};

// Walks pixel column x bottom-up over rows [top, bottom); every run of
// greenish pixels is one segment, lit or unlit by the brightest green in it.
inline Segments CountSegments(const QImage& image, int x, int top, int bottom) {
    Segments found;
    int runLength = 0;
    QColor brightest(0, 0, 0);
    auto endRun = [&] {
        if (runLength == 0)
            return;
        if (brightest.green() > 170) {
            ++found.lit;
            found.litBelowUnlit = found.litBelowUnlit && found.unlit == 0;
            found.exactColours = found.exactColours && brightest == QColor(0, 255, 0);
        } else {
            ++found.unlit;
            found.exactColours = found.exactColours && brightest == QColor(0, 85, 0);
        }
        found.shortestRun = std::min(found.shortestRun, runLength);
        runLength = 0;
        brightest = QColor(0, 0, 0);
    };
    for (int y = bottom - 1; y >= top; --y) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > c.red() + 20 && c.green() > c.blue() + 20) {
            ++runLength;
            if (c.green() > brightest.green())
                brightest = c;
        } else {
            endRun();
        }
    }
    endRun();
    return found;
}

// The middle column of a whole bar's image.
inline Segments CountSegments(const QImage& image) {
    return CountSegments(image, image.width() / 2, 0, image.height());
}

} // namespace Pixels
