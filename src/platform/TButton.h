#pragma once

#include <QPushButton>

#include <functional>

// A push button that reports a click through OnClick. An exception leaving
// the handler is shown by the application; the window stays.
class TButton : public QPushButton {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TButton(QWidget* parent);

    void SetBounds(int left, int top, int width, int height) {
        setGeometry(left, top, width, height);
    }
    void SetCaption(const QString& caption) { setText(caption); }
    void SetTabOrder(int order) { m_tabOrder = order; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    QString Caption() const { return text(); }
    int TabOrder() const { return m_tabOrder; }

private:
    int m_tabOrder = 0;
    TNotifyEvent m_onClick;
};
