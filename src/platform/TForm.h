#pragma once

#include "TColor.h"

#include <QSize>
#include <QString>
#include <QWidget>

struct TFont {
    QString Name;
    int Height = 0; // negative: character height in pixels
    TColor Color = clWindowText;
};

// A top-level window. Left/Top/Width/Height are its outer geometry, frame
// included where a window manager draws one.
class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);

    void SetName(const QString& name) { setObjectName(name); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetBounds(int left, int top, int width, int height);
    void SetColor(TColor color);
    void SetFont(const TFont& font);
    // Stored with the window; Qt scales by device pixel ratio instead.
    void SetPixelsPerInch(int value) { m_pixelsPerInch = value; }
    void SetTextHeight(int value) { m_textHeight = value; }
    void SetOldCreateOrder(bool value) { m_oldCreateOrder = value; }

    int Left() const { return frameGeometry().x(); }
    int Top() const { return frameGeometry().y(); }
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }
    QString Caption() const { return windowTitle(); }
    TColor Color() const { return m_color; }
    const TFont& Font() const { return m_font; }
    int PixelsPerInch() const { return m_pixelsPerInch; }
    int TextHeight() const { return m_textHeight; }
    bool OldCreateOrder() const { return m_oldCreateOrder; }

protected:
    bool event(QEvent* event) override;

private:
    void FitOuterSize();

    QSize m_outerSize;
    QSize m_frameApplied; // frame size that the client size allows for
    TColor m_color = clBtnFace;
    TFont m_font;
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
    bool m_oldCreateOrder = false;
};
