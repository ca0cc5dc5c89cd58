// What assistive technology sees of a TiLedBar: a read-only level indicator.
#include "TiLedBarAccessible.h"

#include "TiLedBar.h"

#include <mutex>

TiLedBarAccessible::TiLedBarAccessible(TiLedBar* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

void TiLedBarAccessible::Install() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&TiLedBarAccessible::Factory); });
}

// Qt asks with each class name of the object's meta-object chain, most
// derived first: "TiLedBar" comes before "QWidget", whatever the factories'
// order, and any other name costs one string comparison.
QAccessibleInterface* TiLedBarAccessible::Factory(const QString& className, QObject* object) {
    if (className != QLatin1StringView(TiLedBar::staticMetaObject.className()))
        return nullptr;
    return new TiLedBarAccessible(static_cast<TiLedBar*>(object));
}

TiLedBar* TiLedBarAccessible::Bar() const {
    return static_cast<TiLedBar*>(widget());
}

QString TiLedBarAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Value:
        return QString::number(Bar()->Position());
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State TiLedBarAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

void* TiLedBarAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant TiLedBarAccessible::currentValue() const {
    return Bar()->Position();
}

QVariant TiLedBarAccessible::maximumValue() const {
    return Bar()->PositionMax();
}

QVariant TiLedBarAccessible::minimumValue() const {
    return Bar()->PositionMin();
}
