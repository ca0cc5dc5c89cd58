// The LED bar indicator: its settings, the position hand-off from any thread,
// and painting on the window's thread.
#include "TiLedBar.h"

#include <QAccessible>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

TiLedBar::TiLedBar(QWidget* parent)
    : QWidget(parent) {
    // Every pixel is painted from the caches: skip Qt's background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(16, 100);
}

void TiLedBar::SetPosition(double value) {
    // std::clamp needs an upper bound no lower than the lower one. While the range is inverted,
    // say 10 to 5, the inner max makes both bounds 10.
    value = std::clamp(value, m_min, std::max(m_min, m_max));
    // Queued, so ShowPosition() runs later from the event loop of the widget's thread, even when
    // the caller is on that thread already.
    if (m_position.Publish(value))
        QMetaObject::invokeMethod(this, &TiLedBar::ShowPosition, Qt::QueuedConnection);
}

void TiLedBar::ShowPosition() {
    const double position = m_position.Take();
    // Announced from here, the widget's thread; only when a screen reader or
    // other client listens, so the worker's updates stay cheap otherwise.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, position);
        QAccessible::updateAccessibility(&event);
    }
    const LitRange lit = LitFor(position);
    if (lit == m_shown)
        return;
    // Only the segments that change state are repainted.
    QRegion changed;
    // Compares the two starts, then the two ends. With a reference at segment 5, going from [5, 8)
    // to [3, 5) repaints 3 to 4 and 5 to 7.
    changed += BandRect(std::min(lit.first, m_shown.first), std::max(lit.first, m_shown.first));
    changed += BandRect(std::min(lit.end, m_shown.end), std::max(lit.end, m_shown.end));
    m_shown = lit;
    update(changed);
}

// The last segment needs no gap after it, so one spacing is added before dividing. At the default
// size, 100 high with margin 2, the area is 96 and (96 + 2) / 7 gives 14 segments.
int TiLedBar::SegmentCount() const {
    const int pitch = m_segmentSize + m_segmentSpacing;
    // Spacing may be negative, so the pitch is checked too before it divides.
    if (m_segmentSize <= 0 || pitch <= 0)
        return 0;
    return std::max(0, (SegmentArea().height() + m_segmentSpacing) / pitch);
}

int TiLedBar::SegmentFor(double value) const {
    // A segment is lit once the value reaches its middle.
    const double span = m_max - m_min;
    // An empty or inverted range lights nothing and avoids dividing by zero.
    if (span <= 0)
        return 0;
    const int count = SegmentCount();
    const double segments = std::round((value - m_min) / span * count);
    // The fill reference is not clamped when set, so it can lie outside the range. Limiting it
    // while still a double keeps the cast within what an int can hold.
    return static_cast<int>(std::clamp(segments, 0.0, static_cast<double>(count)));
}

// The lit part runs between the reference and the position, whichever is lower. With 14 segments,
// range 0 to 100 and reference 50, position 25 gives [4, 7) and 75 gives [7, 11).
TiLedBar::LitRange TiLedBar::LitFor(double position) const {
    const int reference = SegmentFor(m_fillReferenceEnabled ? m_fillReferenceValue : m_min);
    const int at = SegmentFor(position);
    return {std::min(reference, at), std::max(reference, at)};
}

QRect TiLedBar::SegmentArea() const {
    const int inset = BorderWidth() + m_segmentMargin;
    return rect().adjusted(inset, inset, -inset, -inset);
}

QRect TiLedBar::SegmentRect(int index) const {
    // Segment 0 sits at the bottom.
    const QRect area = SegmentArea();
    // QRect::bottom() is the last row inside, hence the + 1. By default that makes 98 for segment
    // 0, which covers rows 93 to 97; segment 1 covers 86 to 90.
    const int bottom = area.bottom() + 1 - index * (m_segmentSize + m_segmentSpacing);
    return QRect(area.left(), bottom - m_segmentSize, area.width(), m_segmentSize);
}

// An empty band gives an empty rectangle, which adds nothing to a region or to the painting.
QRect TiLedBar::BandRect(int first, int end) const {
    if (first >= end)
        return {};
    return SegmentRect(first).united(SegmentRect(end - 1));
}

void TiLedBar::paintEvent(QPaintEvent* event) {
    // The ratio changes when the window moves to a screen with another scale, and the old pixmaps
    // would then have the wrong resolution.
    if (m_unlitCache.isNull() || m_unlitCache.devicePixelRatio() != devicePixelRatioF())
        RenderCache();
    QPainter painter(this);
    const auto copy = [&painter](const QRect& target, const QPixmap& from) {
        // The source rectangle counts in the pixmap's own pixels: at ratio 2, widget point (10,
        // 20) is read from (20, 40).
        const qreal ratio = from.devicePixelRatio();
        painter.drawPixmap(
            QRectF(target), from,
            QRectF(QPointF(target.topLeft()) * ratio, QSizeF(target.size()) * ratio));
    };
    const QRect dirty = event->rect();
    // Covers the whole dirty area first, as WA_OpaquePaintEvent demands; the lit band is then
    // copied over it.
    copy(dirty, m_unlitCache);
    const QRect lit = BandRect(m_shown.first, m_shown.end).intersected(dirty);
    if (!lit.isEmpty())
        copy(lit, m_litCache);
}

void TiLedBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SettingsChanged();
}

void TiLedBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours are resolved through the palette when the caches are drawn, so a new palette makes
    // them stale.
    if (event->type() == QEvent::PaletteChange)
        SettingsChanged();
}

// Every change to geometry or look must end here. The lit range is worked out again because the
// segment count may differ, and the dropped caches are redrawn at the next paint.
void TiLedBar::SettingsChanged() {
    m_unlitCache = QPixmap();
    m_litCache = QPixmap();
    m_shown = LitFor(m_position.Value());
    update();
}

// Both are drawn together, so paintEvent() needs to test only one of them.
void TiLedBar::RenderCache() {
    m_unlitCache = RenderBar(false);
    m_litCache = RenderBar(true);
}

QPixmap TiLedBar::RenderBar(bool lit) const {
    // Rendered at device resolution so circles stay crisp when scaled.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    painter.fillRect(rect(), ToQColor(m_backgroundColor, palette()));
    if (m_borderStyle == ibsLowered)
        qDrawWinPanel(&painter, rect(), palette(), true);

    const QColor on = ToQColor(m_sectionColor1, palette());
    // A third of each channel: a green of 255 becomes 85.
    const QColor off(on.red() / 3, on.green() / 3, on.blue() / 3);
    if (!lit && !m_showOffSegments)
        return pixmap;
    const QColor color = lit ? on : off;

    painter.setRenderHint(QPainter::Antialiasing, m_segmentStyle == ilbssCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const int count = SegmentCount();
    for (int i = 0; i < count; ++i) {
        const QRect segment = SegmentRect(i);
        if (m_segmentStyle == ilbssCircle) {
            // The smaller side sets the diameter, so a segment 12 wide and 5 high holds a circle 5
            // across, centred.
            const qreal diameter = std::min(segment.width(), segment.height());
            const QRectF circle(0, 0, diameter, diameter);
            painter.drawEllipse(circle.translated(QRectF(segment).center() - circle.center()));
        } else {
            painter.fillRect(segment, color);
        }
    }
    return pixmap;
}

void TiLedBar::SetPositionMin(double value) {
    m_min = value;
    // Clamps the current position to the new range, so m_min must be set first: raising it from 0
    // to 20 moves a position of 10 to 20.
    SetPosition(Position());
    SettingsChanged();
}

void TiLedBar::SetPositionMax(double value) {
    m_max = value;
    SetPosition(Position());
    SettingsChanged();
}

void TiLedBar::SetSegmentStyle(TiLedBarSegmentStyle value) {
    m_segmentStyle = value;
    SettingsChanged();
}

void TiLedBar::SetFillReferenceEnabled(bool value) {
    m_fillReferenceEnabled = value;
    SettingsChanged();
}

void TiLedBar::SetFillReferenceValue(double value) {
    m_fillReferenceValue = value;
    SettingsChanged();
}

void TiLedBar::SetBorderStyle(TiBorderStyle value) {
    m_borderStyle = value;
    SettingsChanged();
}

void TiLedBar::SetSectionColor1(TColor value) {
    m_sectionColor1 = value;
    SettingsChanged();
}

void TiLedBar::SetSegmentSize(int value) {
    m_segmentSize = value;
    SettingsChanged();
}

void TiLedBar::SetSegmentSpacing(int value) {
    // Wider gaps leave fewer segments: at the default size, spacing 4 gives (96 + 4) / 9, so 11 in
    // place of 14.
    m_segmentSpacing = value;
    SettingsChanged();
}

void TiLedBar::SetSegmentMargin(int value) {
    m_segmentMargin = value;
    SettingsChanged();
}

void TiLedBar::SetBackGroundColor(TColor value) {
    m_backgroundColor = value;
    SettingsChanged();
}

void TiLedBar::SetShowOffSegments(bool value) {
    // Affects only the unlit picture; the lit one draws its segments either way.
    m_showOffSegments = value;
    SettingsChanged();
}
