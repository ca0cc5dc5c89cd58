// The window as assistive technology sees it, through Qt's accessibility
// interfaces only: found by walking down from the window, buttons pressed by
// their accessible action, bar values read back after the worker set them.
// Runs on any Qt platform: the desktop_wayland test runs it under Wayland too.
#include "AlsaTestConfig.h"
#include "Samples.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        m_captured = Samples::Ramp();
        m_config.UseFileCapture(m_captured);
        TApplication::Instance()->CreateForm(Form1);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        m_window = QAccessible::queryAccessibleInterface(Form1);
        ASSERT_NE(m_window, nullptr);
    }

    // The window's accessible children with the given role, in window order.
    std::vector<QAccessibleInterface*> Children(QAccessible::Role role) const {
        std::vector<QAccessibleInterface*> found;
        for (int i = 0; i < m_window->childCount(); ++i) {
            QAccessibleInterface* child = m_window->child(i);
            if (child && child->role() == role)
                found.push_back(child);
        }
        return found;
    }

    static void Press(QAccessibleInterface* button) {
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    std::uint8_t Expected(std::size_t bar) const {
        return m_captured[static_cast<std::size_t>(TMyThread::Taps[bar].offset)];
    }

    AlsaTestConfig m_config;
    std::vector<std::uint8_t> m_captured;
    QAccessibleInterface* m_window = nullptr;
};

} // namespace

TEST_F(Accessibility, ButtonsAndBarsAreExposed) {
    const auto buttons = Children(QAccessible::PushButton);
    ASSERT_EQ(buttons.size(), 2u);
    // Named by their captions, which stay English in every language.
    EXPECT_EQ(buttons[0]->text(QAccessible::Name), "start");
    EXPECT_EQ(buttons[1]->text(QAccessible::Name), "stop");
    EXPECT_EQ(buttons[0]->text(QAccessible::Description),
              "Starts recording and shows the sound on the bars");
    EXPECT_EQ(buttons[1]->text(QAccessible::Description),
              "Stops recording; the bars keep their last values");

    const auto bars = Children(QAccessible::ProgressBar);
    ASSERT_EQ(bars.size(), 9u);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i]->object(), Form1->Bars[i]);
        // In words, with the byte each shows, rather than its code name.
        const int offset = TMyThread::Taps[i].offset;
        EXPECT_EQ(bars[i]->text(QAccessible::Name), QStringLiteral("Byte %1").arg(offset));
        EXPECT_EQ(bars[i]->text(QAccessible::Description),
                  QStringLiteral("The raw value of byte %1 of each recording").arg(offset));
        EXPECT_TRUE(bars[i]->state().readOnly);
        EXPECT_FALSE(bars[i]->state().invisible);
        QAccessibleValueInterface* value = bars[i]->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumValue().toDouble(), 0);
        EXPECT_EQ(value->maximumValue().toDouble(), 260);
        EXPECT_EQ(value->currentValue().toDouble(), 0);
        EXPECT_EQ(bars[i]->text(QAccessible::Value), "0");
        // A display, not a control: setting the value changes nothing.
        value->setCurrentValue(100);
        EXPECT_EQ(value->currentValue().toDouble(), 0);
    }
}

TEST_F(Accessibility, BarValuesFollowTheWorker) {
    const auto buttons = Children(QAccessible::PushButton);
    const auto bars = Children(QAccessible::ProgressBar);
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_EQ(bars.size(), 9u);
    const auto barsShowCapture = [&] {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            if (bars[i]->valueInterface()->currentValue().toDouble() != Expected(i))
                return false;
        }
        return true;
    };

    Press(buttons[0]);
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread != nullptr; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor(barsShowCapture, 3000));
    for (std::size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(bars[i]->text(QAccessible::Value), QString::number(Expected(i))) << i;

    Press(buttons[1]);
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerThread->Finished(); }, 3000));
    EXPECT_EQ(WorkerThread->FatalException(), nullptr);
    EXPECT_TRUE(barsShowCapture()) << "bars keep their last values";
}
