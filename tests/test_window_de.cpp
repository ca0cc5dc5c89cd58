// The window as the program starts it under LANG=de_DE.UTF-8 (ctest sets it,
// with LOCPATH naming the locale that tests/locale.sh compiled): the
// translations load for the system's locale, the bars are named in German,
// the fixed texts stay as they are, and a failure's box is German
// throughout, the C library's words in it too.
#include "AlsaTestConfig.h"
#include "BoxCatcher.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GermanWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The locale that the program's start loads its translations for.
        ASSERT_EQ(QLocale::system().name(), "de_DE") << "run through ctest, which sets LANG";
        ASSERT_TRUE(TApplication::Instance()->LoadTranslations(QLocale::system()));
    }

    void Open() {
        TApplication::Instance()->CreateForm(Form1);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }

    AlsaTestConfig m_config;
};

TEST_F(GermanWindow, BarsAreNamedInGermanAndTheFixedTextsStay) {
    m_config.UseNoDevice();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Form1->windowTitle(), "Form1");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
    ASSERT_NE(window, nullptr);
    QStringList buttons;
    int bar = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child->role() == QAccessible::PushButton) {
            buttons << child->text(QAccessible::Name);
            EXPECT_FALSE(child->text(QAccessible::Description).isEmpty());
        } else if (child->role() == QAccessible::ProgressBar) {
            SCOPED_TRACE(bar);
            const int offset = TMyThread::Taps[static_cast<std::size_t>(bar)].offset;
            EXPECT_EQ(child->text(QAccessible::Name),
                      QStringLiteral("Byte an Position %1").arg(offset));
            EXPECT_EQ(
                child->text(QAccessible::Description),
                QStringLiteral("Der Rohwert des Bytes an Position %1 jeder Aufnahme").arg(offset));
            ++bar;
        }
    }
    EXPECT_EQ(bar, 9);
    EXPECT_EQ(buttons, (QStringList{"start", "stop"}));
}

// No sound server (the environment names none that answers) and a default
// ALSA device on a card that is not there.
TEST_F(GermanWindow, CaptureFailureIsShownInGerman) {
    // The C library speaks German only once the locale exists: LOCPATH's.
    ASSERT_STREQ(std::strerror(ENOENT), "Datei oder Verzeichnis nicht gefunden")
        << "the de_DE.UTF-8 locale or the C library's translations (libc-l10n) are missing";
    qputenv("PULSE_SERVER", "unix:/nonexistent/tapbars-no-server");
    m_config.UseMissingCard();
    ASSERT_NO_FATAL_FAILURE(Open());
    BoxCatcher boxes;
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.count == 1; }, 5000));
    // The likeliest box of all, headline and details, in German.
    EXPECT_EQ(boxes.text.toStdString(),
              "Die Aufnahme wurde abgebrochen, weil kein Soundserver läuft und das Eingabegerät "
              "nicht geöffnet werden konnte.");
    EXPECT_EQ(boxes.details.toStdString(),
              "Es wurde kein Soundserver gefunden, daher hat tapbars versucht, direkt über ALSA "
              "aufzunehmen.\nALSA-Gerät: default\nVom System angegebener Grund: Datei oder "
              "Verzeichnis nicht gefunden");
    EXPECT_TRUE(boxes.informative.startsWith(
        QStringLiteral("Starten Sie den Soundserver Ihrer Arbeitsumgebung")))
        << boxes.informative.toStdString();
    // Qt's own words follow too: its German catalog is loaded.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_TRUE(Form1->isVisible());
}

} // namespace
