#pragma once

#include <QAccessibleWidget>

class TiLedBar;

// What assistive technology sees of a TiLedBar: a read-only level indicator
// (a progress bar to AT-SPI) whose value runs from PositionMin to PositionMax.
// The bar itself announces changes of its shown value.
class TiLedBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TiLedBarAccessible(TiLedBar* bar);

    // Lets queryAccessibleInterface() find this class for every TiLedBar.
    // Call once the application object exists; later calls do nothing.
    static void Install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {} // a display: not settable
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

private:
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    TiLedBar* Bar() const;
};
