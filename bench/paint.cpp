// Cost of one changed bar: the real window on Qt's offscreen platform, and
// 10,000 position changes, each to one bar and each changing which segments
// are lit, the way the worker sets them (raw bytes, 0 to 255). Every change
// is carried all the way: the hand-off to the window's thread, the repaint,
// and the flush to the window's backing store. Run it under QT_SCALE_FACTOR=2
// for device pixel ratio 2.
//
// Usage: bench_paint [CHANGES]   (10000 by default)
// Prints one line of name=value fields: times in microseconds per changed
// bar, areas in logical pixels per change.
#include "Pixels.h"
#include "Stats.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QPaintEvent>
#include <QWindow>

#include <cstdio>
#include <random>
#include <string>

namespace {

using Pixels::PaintSpy;

// Pixel rows of the segments [min(a, b), max(a, b)) of a bar, as painted.
int BandHeight(const TiLedBar& bar, int a, int b) {
    const int segments = std::abs(a - b);
    const int pitch = bar.SegmentSize() + bar.SegmentSpacing();
    return segments == 0 ? 0 : segments * pitch - bar.SegmentSpacing();
}

// Width of a bar's segments: inside its border and margin.
int BandWidth(const TiLedBar& bar) {
    const int inset = (bar.BorderStyle() == ibsLowered ? 2 : 0) + bar.SegmentMargin();
    return bar.width() - 2 * inset;
}

// Paint events of every widget but the bar that changed.
int OtherPaints(const std::vector<PaintSpy>& bars, std::size_t changed, const PaintSpy& others) {
    int paints = others.paints;
    for (std::size_t j = 0; j < bars.size(); ++j) {
        if (j != changed)
            paints += bars[j].paints;
    }
    return paints;
}

int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region)
        area += r.width() * r.height();
    return area;
}

} // namespace

int main(int argc, char* argv[]) {
    const int changes = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (changes < 1) {
        std::fprintf(stderr, "usage: bench_paint [CHANGES]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    Form1->show();
    const double shown = bench::NowMs();
    while (!Form1->windowHandle()->isExposed()) {
        if (bench::NowMs() - shown > 5000)
            return 1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::vector<PaintSpy> spies(Form1->Bars.size());
    PaintSpy others; // the window and its buttons: none of them should repaint
    for (std::size_t i = 0; i < spies.size(); ++i)
        Form1->Bars[i]->installEventFilter(&spies[i]);
    Form1->installEventFilter(&others);
    Form1->Button1->installEventFilter(&others);
    Form1->Button2->installEventFilter(&others);

    std::mt19937 random(4);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<double> total, handOff, paint;
    long long paintedArea = 0, bandArea = 0, bandRows = 0, paintedRows = 0, outside = 0;
    const int warmUp = 200; // renders each bar's cached images once
    for (int n = 0; n < warmUp + changes; ++n) {
        const std::size_t index = static_cast<std::size_t>(n) % spies.size();
        TiLedBar& bar = *Form1->Bars[index];
        PaintSpy& spy = spies[index];
        // A new byte that lights a different number of segments.
        const int before = bar.ShownLitEnd();
        double value = 0;
        int after = before;
        while (after == before) {
            value = byte(random);
            after = static_cast<int>(std::round(value / bar.PositionMax() * bar.SegmentCount()));
        }
        const int paintsBefore = spy.paints;
        spy.painted = QRegion();
        const int othersBefore = OtherPaints(spies, index, others);

        const double t0 = bench::NowMs();
        bar.SetPosition(value);
        QCoreApplication::sendPostedEvents(); // the hand-off: ShowPosition, update()
        const double t1 = bench::NowMs();
        for (int spins = 0; spy.paints == paintsBefore; ++spins) {
            if (spins == 1000) {
                std::fprintf(stderr, "bench_paint: a changed bar was never repainted\n");
                return 1;
            }
            QCoreApplication::sendPostedEvents(); // UpdateRequest: paint and flush
        }
        const double t2 = bench::NowMs();

        if (n < warmUp)
            continue;
        total.push_back((t2 - t0) * 1000);
        handOff.push_back((t1 - t0) * 1000);
        paint.push_back((t2 - t1) * 1000);
        const int band = BandHeight(bar, before, after);
        bandRows += band;
        bandArea += static_cast<long long>(band) * BandWidth(bar);
        paintedRows += spy.painted.boundingRect().height();
        paintedArea += Area(spy.painted);
        outside += OtherPaints(spies, index, others) - othersBefore;
    }

    const TiLedBar& bar = *Form1->Bars[0];
    std::string line = "changes=" + std::to_string(changes);
    line += bench::Field("dpr", bar.devicePixelRatioF());
    double sum = 0;
    for (double v : total)
        sum += v;
    line += bench::Field("mean_us", sum / changes);
    line += bench::Field("median_us", bench::Median(total));
    line += bench::Field("p90_us", bench::Percentile(total, 90));
    line += bench::Field("handoff_us", bench::Median(handOff));
    line += bench::Field("paint_us", bench::Median(paint));
    line += bench::Field("painted_rows", static_cast<double>(paintedRows) / changes);
    line += bench::Field("band_rows", static_cast<double>(bandRows) / changes);
    line += bench::Field("painted_px", static_cast<double>(paintedArea) / changes);
    line += bench::Field("band_px", static_cast<double>(bandArea) / changes);
    line += bench::Field("bar_px", bar.width() * bar.height());
    line += bench::Field("other_paints", static_cast<double>(outside));
    std::puts(line.c_str());
    return 0;
}
