#pragma once

#include "TColor.h"
#include "TLedPosition.h"

#include <QPixmap>
#include <QWidget>

enum TiLedBarSegmentStyle { ilbssRectangle, ilbssCircle };
enum TiBorderStyle { ibsNone, ibsLowered };
enum TiDirection { idUp };

// A vertical LED bar. Position may be set from any thread: the value crosses
// to the widget's thread through an atomic hand-off, and the repaint request
// is queued there. Range settings belong to the widget's thread and are set
// before other threads use the bar.
class TiLedBar : public QWidget {
    Q_OBJECT

public:
    explicit TiLedBar(QWidget* parent);

    void SetPosition(double value);
    double Position() const noexcept { return m_position.Value(); }

    void SetPositionMin(double value);
    void SetPositionMax(double value);
    void SetPositionMax_2(double value) { SetPositionMax(value); }
    void SetSegmentStyle(TiLedBarSegmentStyle value);
    void SetFillReferenceEnabled(bool value);
    void SetFillReferenceValue(double value);
    void SetBorderStyle(TiBorderStyle value);
    // One colour section only: the ends are kept but do not change the look.
    void SetSectionEnd1(double value) { m_sectionEnd[0] = value; }
    void SetSectionEnd2(double value) { m_sectionEnd[1] = value; }
    void SetSectionEnd3(double value) { m_sectionEnd[2] = value; }
    void SetSectionEnd4(double value) { m_sectionEnd[3] = value; }
    void SetSectionEnd1_2(double value) { SetSectionEnd1(value); }
    void SetSectionEnd2_2(double value) { SetSectionEnd2(value); }
    void SetSectionEnd3_2(double value) { SetSectionEnd3(value); }
    void SetSectionEnd4_2(double value) { SetSectionEnd4(value); }
    void SetSectionCount(int value) { m_sectionCount = value; }
    void SetSectionColor1(TColor value);
    void SetSegmentDirection(TiDirection value) { m_direction = value; }
    void SetSegmentSize(int value);
    void SetSegmentSpacing(int value);
    void SetSegmentMargin(int value);
    void SetBackGroundColor(TColor value);
    void SetShowOffSegments(bool value);
    void SetBounds(int left, int top, int width, int height) {
        setGeometry(left, top, width, height);
    }

    double PositionMin() const { return m_min; }
    double PositionMax() const { return m_max; }
    TiLedBarSegmentStyle SegmentStyle() const { return m_segmentStyle; }
    bool FillReferenceEnabled() const { return m_fillReferenceEnabled; }
    double FillReferenceValue() const { return m_fillReferenceValue; }
    TiBorderStyle BorderStyle() const { return m_borderStyle; }
    double SectionEnd1() const { return m_sectionEnd[0]; }
    double SectionEnd2() const { return m_sectionEnd[1]; }
    double SectionEnd3() const { return m_sectionEnd[2]; }
    double SectionEnd4() const { return m_sectionEnd[3]; }
    int SectionCount() const { return m_sectionCount; }
    TColor SectionColor1() const { return m_sectionColor1; }
    TiDirection SegmentDirection() const { return m_direction; }
    int SegmentSize() const { return m_segmentSize; }
    int SegmentSpacing() const { return m_segmentSpacing; }
    int SegmentMargin() const { return m_segmentMargin; }
    TColor BackGroundColor() const { return m_backgroundColor; }
    bool ShowOffSegments() const { return m_showOffSegments; }

    // What the widget's thread currently shows: segments [first, end) lit.
    int SegmentCount() const;
    int ShownLitFirst() const { return m_shown.first; }
    int ShownLitEnd() const { return m_shown.end; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct LitRange {
        int first = 0;
        int end = 0;
        bool operator==(const LitRange&) const = default;
    };

    void ShowPosition(); // widget's thread: answers the hand-off
    LitRange LitFor(double position) const;
    int SegmentFor(double value) const;
    QRect SegmentRect(int index) const;
    QRect BandRect(int first, int end) const; // segments [first, end)
    QRect SegmentArea() const;
    int BorderWidth() const { return m_borderStyle == ibsLowered ? 2 : 0; }
    void SettingsChanged();
    void RenderCache();
    QPixmap RenderBar(bool lit) const;

    TLedPosition m_position;
    double m_min = 0;
    double m_max = 100;
    TiLedBarSegmentStyle m_segmentStyle = ilbssRectangle;
    bool m_fillReferenceEnabled = false;
    double m_fillReferenceValue = 0;
    TiBorderStyle m_borderStyle = ibsNone;
    double m_sectionEnd[4] = {0, 0, 0, 0};
    int m_sectionCount = 1;
    TColor m_sectionColor1 = clLime;
    TiDirection m_direction = idUp;
    int m_segmentSize = 5;
    int m_segmentSpacing = 2;
    int m_segmentMargin = 2;
    TColor m_backgroundColor = clBlack;
    bool m_showOffSegments = true;

    LitRange m_shown;
    // Whole bar with every segment unlit, and with every segment lit; painting
    // copies from one or the other.
    QPixmap m_unlitCache;
    QPixmap m_litCache;
};
