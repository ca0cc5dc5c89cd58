// What the error box says for each failure: every capture error code with its
// English words, the German words for a few, the same style in every
// language, and the box itself in Spanish with Qt's own button caption.
#include "BoxCatcher.h"
#include "EThread.h"
#include "TApplication.h"
#include "TErrorText.h"
#include "capture/EAuException.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Back to English after each test: the process shares one application.
class ErrorText : public ::testing::Test {
protected:
    void TearDown() override { TApplication::Instance()->LoadTranslations(QLocale::c()); }

    static void Use(const char* language) {
        ASSERT_TRUE(TApplication::Instance()->LoadTranslations(QLocale(QLatin1String(language))))
            << language;
    }
};

struct Case {
    TAuError code;
    TAuErrorArgs args;
    QString text;
};

constexpr char Fault[] = "This is a fault in tapbars. Press \"stop\", then \"start\"; if it "
                         "happens again, please report it.";
constexpr char Report[] = "This is a fault in tapbars: please report it.";
constexpr char NoServer[] =
    "No sound server was found, so tapbars tried to record through ALSA directly. ";

QString Text(std::initializer_list<const char*> parts) {
    QString text;
    for (const char* part : parts)
        text += QString::fromUtf8(part);
    return text;
}

TAuErrorArgs Server(const char* server = "", const char* system = "", const char* device = "") {
    return {.device = device, .server = server, .system = system};
}

TEST_F(ErrorText, EachCodeInEnglish) {
    const Case cases[] = {
        {TAuError::Busy,
         {},
         Text({"tapbars began a new recording while another one was still under way.\n\n", Fault})},
        {TAuError::NotReading,
         {},
         Text({"tapbars tried to read sound before any recording had begun.\n\n", Fault})},
        {TAuError::NotOpen,
         {},
         Text({"tapbars tried to read sound, but no recording was open.\n\n", Fault})},
        {TAuError::NoDevices,
         {},
         Text({"The sound system lists no capture device, so there is nothing to record "
               "from.\n\nConnect a microphone or another sound input and check the "
               "computer's sound settings, then press \"start\" again."})},
        {TAuError::NoSuchDevice,
         {.number = 3, .count = 1},
         Text(
             {"The sound system has no capture device number 3: its capture devices "
              "are numbered from 0 to 0.\n\nCheck that the capture device is connected, then press "
              "\"start\" again."})},
        {TAuError::NoSuchDevice,
         {.number = 5, .count = 2},
         Text(
             {"The sound system has no capture device number 5: its capture devices "
              "are numbered from 0 to 1.\n\nCheck that the capture device is connected, then press "
              "\"start\" again."})},
        {TAuError::BadFormat,
         {.device = "hw:1"},
         Text({"tapbars is set to record in a sound format that the capture device "
               "\"hw:1\" cannot take.\n\n",
               Report})},
        {TAuError::DeviceOpen,
         {.device = "default", .system = "No such file or directory"},
         Text({NoServer,
               "The capture device \"default\" could not be opened. The sound system gave "
               "this reason: No such file or directory.\n\nCheck that a microphone or "
               "another sound input is connected and that no other program holds it, or "
               "start the desktop's sound server (PipeWire or PulseAudio). Then press "
               "\"start\" again."})},
        {TAuError::DeviceOpen,
         {.device = "hw:1", .system = "Device or resource busy"},
         Text({"The capture device \"hw:1\" could not be opened. The sound system gave "
               "this reason: Device or resource busy.\n\nCheck that a microphone or "
               "another sound input is connected and that no other program holds it, or "
               "start the desktop's sound server (PipeWire or PulseAudio). Then press "
               "\"start\" again."})},
        {TAuError::DeviceSetup,
         {.device = "default", .system = "Invalid argument"},
         Text({NoServer,
               "The capture device \"default\" refused the sound format that tapbars "
               "records in. The sound system gave this reason: Invalid argument.\n\nStart "
               "the desktop's sound server (PipeWire or PulseAudio), which converts the "
               "sound for tapbars, then press \"start\" again."})},
        {TAuError::DeviceRead,
         {.device = "default", .system = "No such device"},
         Text({NoServer,
               "Reading sound from the capture device \"default\" failed. The sound system "
               "gave this reason: No such device.\n\nThe device may have been unplugged or "
               "taken by another program. Check it, then press \"start\" again."})},
        {TAuError::ServerFormat, Server("", "Not supported", "default"),
         Text({"The default sound server cannot record in the sound format that tapbars "
               "asks for. The sound system gave this reason: Not supported.\n\n",
               Report})},
        {TAuError::ServerRefused, Server("", "Access denied"),
         Text({"The default sound server answered, but refused to let tapbars record. The "
               "sound system gave this reason: Access denied.\n\nStart tapbars as yourself, "
               "in your own desktop session: a program started as another user, such as "
               "root, may not use your session's sound server. Then press \"start\" again."})},
        {TAuError::ServerIncompatible, Server("tcp:studio", "Incompatible protocol version"),
         Text({"The sound server at \"tcp:studio\" does not understand what tapbars asks of "
               "it. The sound system gave this reason: Incompatible protocol version.\n\nThe "
               "sound server and tapbars do not work together: the server may be too old or "
               "too new, or not fully compatible with PulseAudio. Update the sound server and "
               "tapbars, then press \"start\" again."})},
        {TAuError::ClientFault, Server("", "Invalid argument"),
         Text({"tapbars could not ask the default sound server for a recording. The sound "
               "system gave this reason: Invalid argument.\n\n",
               Report})},
        {TAuError::ServerGone, Server("", "Connection terminated"),
         Text({"The default sound server went away and did not come back. The sound "
               "system gave this reason: Connection terminated.\n\nIt may be restarting, or "
               "it may have been stopped. Press \"start\" again once it runs."})},
        {TAuError::ServerGone, Server("unix:/run/pulse/native", "Connection terminated"),
         Text({"The sound server at \"unix:/run/pulse/native\" went away and did not come "
               "back. The sound system gave this reason: Connection terminated.\n\nIt may "
               "be restarting, or it may have been stopped. Press \"start\" again once it "
               "runs."})},
        {TAuError::StreamEnded, Server("", "No such entity", "default"),
         Text({"The default sound server refused or ended the recording. The sound system "
               "gave this reason: No such entity.\n\nCheck in the desktop's sound settings "
               "that there is an input and that it is enabled, then press \"start\" "
               "again."})},
        {TAuError::StreamEnded, Server("", "Killed.", "mic"),
         Text({"The default sound server refused or ended the recording. It was recording "
               "from the input \"mic\". The sound system gave this reason: Killed.\n\nCheck "
               "in the desktop's sound settings that there is an input and that it is "
               "enabled, then press \"start\" again."})},
        {TAuError::NoSound, Server("", "", "default"),
         Text({"The default sound server started the recording, but no sound came.\n\nThe "
               "input may be suspended, or its device may have stalled. Check the input in "
               "the desktop's sound settings, or unplug its device and plug it in again, "
               "then press \"start\" again."})},
        {TAuError::ServerSlow, Server(),
         Text({"The default sound server answers, but did not start the recording in "
               "time.\n\nIt may be overloaded. Press \"start\" again when the computer is "
               "less busy."})},
        {TAuError::NoAnswer, Server(),
         Text({"The default sound server does not answer.\n\nIt may have stopped or hung. "
               "Restart it, for example by logging out and in again, then press \"start\" "
               "again."})},
        {TAuError::NoAnswer, Server("tcp:studio"),
         Text({"The sound server at \"tcp:studio\" does not answer.\n\nIt may have stopped "
               "or hung. Restart it, for example by logging out and in again, then press "
               "\"start\" again."})},
        {TAuError::ServerRead, Server("", "Bad state"),
         Text({"The recorded sound could not be read from the default sound server. The "
               "sound system gave this reason: Bad state.\n\nPress \"start\" again; if this "
               "keeps happening, restart the sound server."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EAuException(c.code, c.args).what());
        // Through the box's own path: the exception as the worker raises it.
        EXPECT_EQ(TErrorText::ForException(std::make_exception_ptr(EAuException(c.code, c.args))),
                  c.text);
    }
}

TEST_F(ErrorText, SomeCodesInGerman) {
    Use("de");
    const Case cases[] = {
        {TAuError::DeviceOpen,
         {.device = "default", .system = "Das Argument ist ungültig"},
         "Es wurde kein Soundserver gefunden, daher hat tapbars versucht, direkt über ALSA "
         "aufzunehmen. Das Aufnahmegerät „default“ konnte nicht geöffnet werden. Das "
         "Soundsystem nannte als Grund: Das Argument ist ungültig.\n\nPrüfen Sie, ob ein "
         "Mikrofon oder ein anderes Eingabegerät angeschlossen ist und kein anderes Programm es "
         "belegt, oder starten Sie den Soundserver der Arbeitsumgebung (PipeWire oder "
         "PulseAudio). Drücken Sie dann erneut „start“."},
        {TAuError::NoAnswer, Server(),
         "Der Standard-Soundserver antwortet nicht.\n\nVielleicht wurde er beendet oder hängt. "
         "Starten Sie ihn neu, zum Beispiel indem Sie sich ab- und wieder anmelden, und drücken "
         "Sie dann erneut „start“."},
        {TAuError::ServerGone, Server("tcp:studio", "Verbindung beendet"),
         "Der Soundserver unter „tcp:studio“ ist weggefallen und nicht wieder erreichbar. Das "
         "Soundsystem nannte als Grund: Verbindung beendet.\n\nVielleicht wird er gerade neu "
         "gestartet, oder er wurde beendet. Drücken Sie erneut „start“, sobald er läuft."},
        {TAuError::NoSuchDevice,
         {.number = 4, .count = 2},
         "Das Soundsystem hat kein Aufnahmegerät mit der Nummer 4; seine Aufnahmegeräte sind "
         "von 0 bis 1 nummeriert.\n\nPrüfen Sie, ob das Aufnahmegerät angeschlossen ist, und "
         "drücken Sie dann "
         "erneut „start“."},
        {TAuError::NotOpen,
         {},
         "tapbars hat versucht, Ton zu lesen, aber es war keine Aufnahme geöffnet.\n\nDies ist "
         "ein Fehler in tapbars. Drücken Sie „stop“ und dann „start“; tritt der Fehler erneut "
         "auf, melden Sie ihn bitte."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EAuException(c.code, c.args).what());
        EXPECT_EQ(TErrorText::Capture(c.code, c.args), c.text);
    }
}

// Every code in every language: one paragraph on what happened, one on what
// to try, each of full sentences; where it happened named; translated.
TEST_F(ErrorText, EveryCodeKeepsOneStyleInEveryLanguage) {
    using enum TAuError;
    const TAuError codes[] = {Busy,        NotReading,   NoDevices,     NoSuchDevice,
                              NotOpen,     BadFormat,    DeviceOpen,    DeviceSetup,
                              DeviceRead,  ServerFormat, ServerRefused, ServerIncompatible,
                              ClientFault, ServerGone,   StreamEnded,   NoSound,
                              ServerSlow,  NoAnswer,     ServerRead};
    const auto among = [](TAuError code, std::initializer_list<TAuError> set) {
        return std::find(set.begin(), set.end(), code) != set.end();
    };
    // A method or code name never reaches the user; the products' names may.
    const QRegularExpression codeName(QStringLiteral("\\b[A-Z][a-z]+[A-Z]\\w*|\\w\\(|::"));
    const QRegularExpression products(QStringLiteral("PipeWire|PulseAudio"));
    std::vector<QString> english;
    for (const char* language : {"en", "de", "fr", "es"}) {
        const bool translated = language != std::string("en");
        if (translated)
            Use(language);
        std::size_t n = 0;
        for (const TAuError code : codes) {
            for (const char* server : {"", "tcp:studio"}) {
                const TAuErrorArgs args{.device = "hw:7",
                                        .server = server,
                                        .system = "SYSTEM-TEXT",
                                        .number = 2,
                                        .count = 1};
                SCOPED_TRACE(std::string(language) + ": " + EAuException(code, args).what());
                const QString text = TErrorText::Capture(code, args);
                const std::string shown = text.toStdString();
                const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
                ASSERT_EQ(paragraphs.size(), 2) << shown;
                for (const QString& paragraph : paragraphs) {
                    EXPECT_TRUE(paragraph.endsWith(QLatin1Char('.'))) << shown;
                    EXPECT_FALSE(paragraph.contains(QStringLiteral(".."))) << shown;
                }
                EXPECT_FALSE(QString(text).remove(products).contains(codeName)) << shown;
                if (code >= ServerFormat && *server) {
                    EXPECT_TRUE(text.contains(QLatin1String(server))) << shown;
                }
                const bool namesDevice =
                    among(code, {BadFormat, DeviceOpen, DeviceSetup, DeviceRead, ServerFormat,
                                 StreamEnded, NoSound});
                EXPECT_EQ(text.contains(QStringLiteral("hw:7")), namesDevice) << shown;
                const bool givesReason =
                    code >= DeviceOpen && !among(code, {NoSound, ServerSlow, NoAnswer});
                EXPECT_EQ(text.contains(QStringLiteral("SYSTEM-TEXT")), givesReason) << shown;
                if (!translated) {
                    english.push_back(text);
                } else {
                    EXPECT_NE(text, english[n]) << "left in English";
                }
                ++n;
            }
        }
    }
}

TEST_F(ErrorText, OtherFailures) {
    struct Other {
        std::exception_ptr error;
        const char* text;
    };
    const Other others[] = {
        // As the program's description gives it, in every language.
        {std::make_exception_ptr(EThread("Thread creation error: Resource temporarily "
                                         "unavailable")),
         "Thread creation error: Resource temporarily unavailable"},
        {std::make_exception_ptr(std::runtime_error("handler failed")),
         "An unexpected error stopped the action: handler failed.\n\n"},
        {std::make_exception_ptr(42),
         "An unexpected error stopped the action, and it came without a description.\n\n"},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.text);
        QString expected = QString::fromUtf8(other.text);
        if (expected.endsWith(QStringLiteral("\n\n")))
            expected += QString::fromUtf8(Fault);
        EXPECT_EQ(TErrorText::ForException(other.error), expected);
    }
    Use("de");
    EXPECT_EQ(TErrorText::ForException(others[0].error), QString::fromUtf8(others[0].text));
}

// The box a failure shows, Qt's button included: Spanish is a language
// whose "OK" Qt translates.
TEST_F(ErrorText, TheBoxFollowsTheLanguage) {
    Use("es");
    BoxCatcher boxes;
    TApplication::Instance()->HandleException(
        std::make_exception_ptr(EAuException(TAuError::NoAnswer, {})));
    ASSERT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.text,
              QString::fromUtf8("El servidor de sonido predeterminado no responde.\n\nPuede que "
                                "se haya detenido o bloqueado. Reinícielo, por ejemplo cerrando "
                                "la sesión y volviendo a iniciarla, y pulse «start» de nuevo."));
    EXPECT_EQ(boxes.buttons, QStringList{QStringLiteral("Aceptar")})
        << "Qt's own translations (qt6-translations-l10n) not loaded";
}

} // namespace
