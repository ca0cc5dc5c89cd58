#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every message box while it lives: calls onSeen, keeps its texts and
// the buttons' captions, counts the box, then closes it.
class BoxCatcher {
public:
    explicit BoxCatcher(std::function<void()> onSeen = {})
        : m_onSeen(std::move(onSeen)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (m_onSeen)
                    m_onSeen();
                text = box->text();
                informative = box->informativeText();
                details = box->detailedText();
                const auto* headline = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                const auto* advice =
                    box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
                boldHeadline = headline && headline->font().bold();
                plainText = headline && advice && headline->textFormat() == Qt::PlainText &&
                            advice->textFormat() == Qt::PlainText;
                buttons.clear();
                for (const QAbstractButton* button : box->buttons())
                    buttons << button->text();
                ++count;
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QString text;        // the headline
    QString informative; // what to try
    QString details;
    bool boldHeadline = false;
    bool plainText = false; // neither the headline nor the advice read as markup
    QStringList buttons;
    int count = 0;

private:
    std::function<void()> m_onSeen;
    QTimer m_timer;
};
