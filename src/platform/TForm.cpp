// The form class on QWidget, for TForm1: a top-level window whose bounds are
// its outer geometry, with its colour and font settings.
#include "TForm.h"

#include <QEvent>
#include <QFont>

TForm::TForm(QWidget* parent)
    : QWidget(parent) {}

void TForm::SetBounds(int left, int top, int width, int height) {
    m_outerSize = QSize(width, height);
    // Until a window manager frames the window, outer size = client size.
    m_frameApplied = QSize(0, 0);
    move(left, top);
    resize(m_outerSize);
}

void TForm::SetColor(TColor color) {
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color, pal));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
    m_font = font;
    QFont qfont(font.Name);
    if (font.Height < 0)
        qfont.setPixelSize(-font.Height);
    else if (font.Height > 0)
        qfont.setPixelSize(font.Height);
    setFont(qfont);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(font.Color, pal));
    pal.setColor(QPalette::ButtonText, ToQColor(font.Color, pal));
    setPalette(pal);
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        FitOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::FitOuterSize() {
    // The frame is known only once the window manager has framed the window;
    // shrink the client area then, once per frame size, so user resizing stays.
    if (!isWindow() || m_outerSize.isEmpty())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == m_frameApplied)
        return;
    m_frameApplied = frame;
    resize(m_outerSize - frame);
}
