// The push button on QPushButton: a click goes to OnClick through Dispatch.
#include "TButton.h"

#include "TApplication.h"

TButton::TButton(QWidget* parent)
    : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onClick)
            TApplication::Dispatch([this] { m_onClick(this); });
    });
}
