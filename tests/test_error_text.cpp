// What the error box says for each failure: every capture error code's
// English words, the rules every language keeps (no jargon above the
// details, the names and the system's reason in them), and the box itself
// in Spanish with Qt's own buttons.
#include "BoxCatcher.h"
#include "EThread.h"
#include "TApplication.h"
#include "TErrorText.h"
#include "capture/EAuException.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Message = TErrorText::Message;

// Back to English after each test: the process shares one application.
class ErrorText : public ::testing::Test {
protected:
    // GoogleTest runs this after a failed assertion too, so a test that stops half way in Spanish
    // does not hand its language on to the next one.
    void TearDown() override { TApplication::Instance()->LoadTranslations(QLocale::c()); }

    // ASSERT_TRUE returns only from this function, not from the test that called it: when a
    // language fails to load, the failure is recorded and the test goes on in the language it had.
    // The assertion also needs the function to return void.
    static void Use(const char* language) {
        ASSERT_TRUE(TApplication::Instance()->LoadTranslations(QLocale(QLatin1String(language))))
            << language;
    }
};

// Joins the three parts into one line for a failure trace; as a std::string, because GoogleTest
// prints that as readable text.
std::string Shown(const Message& m) {
    return (m.headline + QStringLiteral(" | ") + m.advice + QStringLiteral(" | ") + m.details)
        .toStdString();
}

// The advice expected for BadFormat, ServerFormat and ClientFault, which does not suggest another
// try. The address comes from TErrorText, so a new address needs no change in these tests, while
// the sentence around it is fixed here word for word.
QString Report() {
    return QStringLiteral("This is a fault in tapbars: please report it to %1 with this "
                          "message's details.")
        .arg(TErrorText::ReportAddress());
}

// The advice expected for Busy, NotReading and NotOpen, and for exceptions of unexpected types:
// try again first, report only if it happens again.
QString Fault() {
    return QStringLiteral("This is a fault in tapbars. Press \"start\" to try again; if it "
                          "happens again, please report it to %1 with this message's details.")
        .arg(TErrorText::ReportAddress());
}

// The advice begins with this when ALSA's device is "default". The space at the end belongs to the
// expected text, since the rest of the advice is appended directly.
constexpr char StartServer[] = "Start the desktop's sound server; on a PipeWire desktop, install "
                               "the package pipewire-pulse. ";
// Goes with StartServer, but at the top of the details. It ends in a line break because the
// device's line follows; a named device such as "hw:1" gets neither text.
constexpr char NoServer[] =
    "No sound server was found, so tapbars tried to record through ALSA directly.\n";
constexpr char Restart[] = "Restart the sound server, for example by logging out and in again, "
                           "then press \"start\" again.";

// Takes the server first and the device last, since most server failures name no device. The
// designators must still follow the order of the struct's own members. What is left empty here is
// expected to leave no line in the details.
TAuErrorArgs Server(const char* server, const char* system = "", const char* device = "") {
    return {.device = device, .server = server, .system = system};
}

// Runs without a call to Use, so it needs the application to be in English at the start. Whole
// strings are compared: any change to the wording, a space or a line break must be made here as
// well.
TEST_F(ErrorText, EachCodeInEnglish) {
    struct Case {
        TAuError code;
        TAuErrorArgs args;
        QString headline;
        QString advice;
        QString details;
    };
    // ClientFault shows this same headline, but with Report() as its advice instead of Fault().
    const QString internal = QStringLiteral("Recording stopped because of a fault in tapbars.");
    // Some rows fix a rule besides the wording. Inputs count from 0, so a count of 2 gives "from 0
    // to 1". The system's "No such device." loses its full stop in the details. DeviceOpen appears
    // twice, because "default" and "hw:1" call for different headlines and advice. NoDevices and a
    // ServerSlow without a server's name leave the details empty.
    const Case cases[] = {
        {TAuError::Busy,
         {},
         internal,
         Fault(),
         "tapbars began a new recording while another one was still under way."},
        {TAuError::NotReading,
         {},
         internal,
         Fault(),
         "tapbars tried to read sound before any recording had begun."},
        {TAuError::NotOpen,
         {},
         internal,
         Fault(),
         "tapbars tried to read sound, but no recording was open."},
        {TAuError::NoDevices,
         {},
         "Recording stopped because this computer has no sound input.",
         "Connect a microphone or another sound input and check that it is turned on in the "
         "sound settings, then press \"start\" again.",
         ""},
        {TAuError::NoSuchDevice,
         {.number = 5, .count = 2},
         "Recording stopped because sound input 5 is not there.",
         "Connect the sound input, then press \"start\" again.",
         "The sound inputs are numbered from 0 to 1."},
        {TAuError::BadFormat,
         {.device = "hw:1"},
         "Recording stopped because tapbars asked for a sound format that cannot be recorded.",
         Report(),
         "ALSA device: hw:1"},
        // The likeliest box of all: no sound server, no sound card.
        {TAuError::DeviceOpen,
         {.device = "default", .system = "No such file or directory"},
         "Recording stopped because no sound server is running and the sound input could not "
         "be opened.",
         QString::fromUtf8(StartServer) +
             "Without a sound server, check that a microphone or another sound input is "
             "connected and that no other program is using it. Then press \"start\" again.",
         QString::fromUtf8(NoServer) +
             "ALSA device: default\nReason given by the system: No such file or directory"},
        {TAuError::DeviceOpen,
         {.device = "hw:1", .system = "Device or resource busy"},
         "Recording stopped because the sound input could not be opened.",
         "Check that the sound input is connected and that no other program is using it, then "
         "press \"start\" again.",
         "ALSA device: hw:1\nReason given by the system: Device or resource busy"},
        {TAuError::DeviceSetup,
         {.device = "default", .system = "Invalid argument"},
         "Recording stopped because the sound input cannot record in the format that tapbars "
         "needs.",
         QString::fromUtf8(StartServer) +
             "The sound server converts the sound for tapbars. Then press \"start\" again.",
         QString::fromUtf8(NoServer) +
             "ALSA device: default\nReason given by the system: Invalid argument"},
        {TAuError::DeviceRead,
         {.device = "hw:1", .system = "No such device."},
         "Recording stopped because the sound input could no longer be read.",
         "Check that the microphone or other sound input is still plugged in and that no other "
         "program has taken it over, then press \"start\" again.",
         "ALSA device: hw:1\nReason given by the system: No such device"},
        {TAuError::ServerFormat, Server("", "Not supported", "default"),
         "Recording stopped because tapbars asked for a sound format that cannot be recorded.",
         Report(), "Sound input: default\nReason given by the system: Not supported"},
        {TAuError::ServerRefused, Server("unix:/run/user/1000/pulse/native", "Access denied"),
         "Recording stopped because the sound server did not allow tapbars to record.",
         "Start tapbars as yourself, from your own desktop session: the sound server lets only "
         "the session's own user record, not another user such as root. Then press \"start\" "
         "again.",
         "Sound server: unix:/run/user/1000/pulse/native\nReason given by the system: Access "
         "denied"},
        {TAuError::ServerIncompatible, Server("tcp:studio", "Incompatible protocol version"),
         "Recording stopped because the sound server and tapbars do not understand each other.",
         "Update the sound server and tapbars to the versions your system offers, then press "
         "\"start\" again.",
         "Sound server: tcp:studio\nReason given by the system: Incompatible protocol version"},
        {TAuError::ClientFault, Server("", "Invalid argument"),
         "Recording stopped because of a fault in tapbars.", Report(),
         "The sound system would not take tapbars' request for a recording.\nReason given by "
         "the system: Invalid argument"},
        {TAuError::ServerGone, Server("tcp:studio", "Connection terminated"),
         "Recording stopped because the sound server closed and did not come back.",
         "Wait until the sound server has restarted, or restart it, for example by logging out "
         "and in again. Then press \"start\" again.",
         "Sound server: tcp:studio\nReason given by the system: Connection terminated"},
        {TAuError::StreamEnded, Server("", "No such entity", "mic"),
         "Recording stopped because the sound server refused or ended the recording.",
         "Check in the desktop's sound settings that a sound input is chosen and turned on, "
         "then press \"start\" again.",
         "Sound input: mic\nReason given by the system: No such entity"},
        {TAuError::NoSound, Server("tcp:studio", "", "default"),
         "Recording stopped because no sound came from the sound input.",
         "Check in the desktop's sound settings that the sound input is turned on, or unplug "
         "the microphone and plug it in again. Then press \"start\" again.",
         "Sound server: tcp:studio\nSound input: default"},
        {TAuError::ServerSlow, Server(""),
         "Recording stopped because the sound server was too slow to start it.",
         "Press \"start\" again when the computer is less busy. If the sound server runs on "
         "another computer, check the network connection to it.",
         ""},
        {TAuError::NoAnswer, Server("tcp:studio"),
         "Recording stopped because the sound server does not answer.", Restart,
         "Sound server: tcp:studio"},
        {TAuError::ServerRead, Server("", "Bad state"),
         "Recording stopped because the recorded sound could not be received from the sound "
         "server.",
         "Press \"start\" again. If this keeps happening, restart the sound server, for example "
         "by logging out and in again.",
         "Reason given by the system: Bad state"},
    };
    for (const Case& c : cases) {
        // The trace shows what(), which names the code, so a failed comparison below can be
        // matched to its row.
        SCOPED_TRACE(EAuException(c.code, c.args).what());
        // Through the box's own path: the exception as the worker raises it.
        const Message m =
            TErrorText::ForException(std::make_exception_ptr(EAuException(c.code, c.args)));
        // EXPECT rather than ASSERT: one wrong part does not hide the other two, nor the rows that
        // follow.
        EXPECT_EQ(m.headline, c.headline);
        EXPECT_EQ(m.advice, c.advice);
        EXPECT_EQ(m.details, c.details);
    }
}

// Every code in every language: a headline and advice of full sentences in
// everyday words, by the glossary, translated; the device, the server and the system's reason
// only in the details, and there whenever the failure names them.
TEST_F(ErrorText, EveryLanguageKeepsJargonToTheDetails) {
    using enum TAuError;
    // Listed by hand, so a new code has to be added here to be checked. The order is free, but it
    // must stay the same for all languages, because messages are matched by position.
    const TAuError codes[] = {Busy,        NotReading,   NoDevices,     NoSuchDevice,
                              NotOpen,     BadFormat,    DeviceOpen,    DeviceSetup,
                              DeviceRead,  ServerFormat, ServerRefused, ServerIncompatible,
                              ClientFault, ServerGone,   StreamEnded,   NoSound,
                              ServerSlow,  NoAnswer,     ServerRead};
    // Matches inside words and in either case. "default" catches ALSA's device name, and the slash
    // catches the path of the server's socket, which has no check of its own further down.
    const QRegularExpression jargon(
        QStringLiteral("ALSA|PCM|default|stream|flux|flujo|conte[x]t|kontext|errno|/"),
        QRegularExpression::CaseInsensitiveOption);
    const char* const server = "unix:/run/user/1000/pulse/native";
    // Filled during the English pass and read by the later ones, so "en" has to stay first in the
    // list below. It ends up with 38 messages: 19 codes, each with two devices.
    std::vector<Message> english;
    // Each language's words that the glossary in docs/translating.md rules out.
    const std::pair<const char*, const char*> languages[] = {
        {"en", "captur|click|level|source"},
        {"de", "Aufnahmegerät|Audioaufnahme|Pegel|klicken|Klang"},
        {"fr", "\\blire\\b|lecture|captur|cliqu|niveau|périphérique d.enregistrement"},
        {"es", "captur|clic|nivel|falló|computadora|presione"},
    };
    for (const auto& [language, unglossed] : languages) {
        // Compared as a std::string: two char pointers would be compared by address, not by their
        // letters.
        const bool translated = language != std::string("en");
        if (translated)
            Use(language);
        // The patterns hold accented letters, hence fromUtf8. A stem such as "captur" rules out
        // all words built on it, while \b limits "lire" to the whole word. The dot in
        // "d.enregistrement" accepts either form of apostrophe.
        const QRegularExpression offGlossary(QString::fromUtf8(unglossed),
                                             QRegularExpression::CaseInsensitiveOption);
        // Position in the English list; it must advance in step with the two loops below.
        std::size_t n = 0;
        for (const TAuError code : codes) {
            // ALSA's "default" where no server was found; a named input otherwise.
            for (const char* device : {"default", "hw:7"}) {
                // Relies on the enum's order: the codes from BadFormat to DeviceRead must stay
                // together and be the ones that ALSA raises. These get no server's name.
                const bool alsa = code >= BadFormat && code <= DeviceRead;
                // Each code gets a device and a reason here, even one like Busy that has neither
                // in the table above, so that a leak into the headline or advice would show.
                // SYSTEM-TEXT is a marker no real sentence contains.
                const TAuErrorArgs args{.device = device,
                                        .server = alsa ? "" : server,
                                        .system = "SYSTEM-TEXT",
                                        .number = 2,
                                        .count = 1};
                const Message m = TErrorText::Capture(code, args);
                SCOPED_TRACE(std::string(language) + ": " + Shown(m));
                for (const QString& words : {m.headline, m.advice}) {
                    EXPECT_TRUE(words.endsWith(QLatin1Char('.')));
                    // The address is taken out first, since it may itself contain something the
                    // pattern forbids. remove() changes the string in place, so it works on a
                    // copy.
                    EXPECT_FALSE(
                        QString(words).remove(TErrorText::ReportAddress()).contains(jargon));
                    EXPECT_FALSE(words.contains(QStringLiteral("SYSTEM-TEXT")));
                    EXPECT_FALSE(words.contains(QStringLiteral("hw:7")));
                    EXPECT_FALSE(words.contains(offGlossary));
                }
                // Counts QString's UTF-16 units; it keeps a longer translation from outgrowing the
                // headline.
                EXPECT_LE(m.headline.size(), 130);
                // Whatever the failure names reaches the details.
                EXPECT_TRUE(m.details.contains(QLatin1String(device)));
                EXPECT_TRUE(m.details.contains(QStringLiteral("SYSTEM-TEXT")));
                // Checks both directions: a server that was given must be shown, and an ALSA
                // failure must not mention one.
                EXPECT_EQ(m.details.contains(QLatin1String(server)), !alsa);
                // Also depends on the enum's order: Busy, NotReading and NotOpen must come before
                // the codes that are not tapbars' own faults.
                const bool fault = code <= NotOpen || code == BadFormat || code == ServerFormat ||
                                   code == ClientFault;
                // An equality, so a failure the user can put right, such as NoDevices, must not
                // ask for a report.
                EXPECT_EQ(m.advice.contains(TErrorText::ReportAddress()), fault);
                if (!translated) {
                    english.push_back(m);
                } else {
                    // Qt falls back to the source text when a translation is missing, so a
                    // sentence equal to the English one counts as untranslated. The details are
                    // left out of this comparison.
                    EXPECT_NE(m.headline.toStdString(), english[n].headline.toStdString());
                    EXPECT_NE(m.advice.toStdString(), english[n].advice.toStdString());
                }
                ++n;
            }
        }
    }
}

TEST_F(ErrorText, OtherFailures) {
    // English in every language, and alone.
    const auto thread =
        std::make_exception_ptr(EThread("Thread creation error: Resource temporarily unavailable"));
    // An EThread's own text becomes the whole headline, with no advice and no details.
    const Message threadBox{"Thread creation error: Resource temporarily unavailable", "", ""};
    EXPECT_EQ(TErrorText::ForException(thread), threadBox);

    // A C++ library's text, such as std::bad_alloc, only in the details.
    const QString unexpected =
        QStringLiteral("An unexpected fault in tapbars stopped what it was doing.");
    // The text of what() follows "Error: " in the details, and the headline stays general.
    EXPECT_EQ(TErrorText::ForException(std::make_exception_ptr(std::bad_alloc())),
              (Message{unexpected, Fault(), "Error: std::bad_alloc"}));
    // A thrown int has no what(), so the details stay empty; the box still needs its headline and
    // advice.
    EXPECT_EQ(TErrorText::ForException(std::make_exception_ptr(42)),
              (Message{unexpected, Fault(), ""}));

    // The same exception again, now with German loaded: the text must come out unchanged.
    Use("de");
    EXPECT_EQ(TErrorText::ForException(thread), threadBox);
}

// The box a failure shows: headline (in bold), advice and details in their
// places, none read as markup, and Qt's own buttons in the language too.
TEST_F(ErrorText, TheBoxFollowsTheLanguage) {
    Use("es");
    // Has to exist before HandleException, because the count is read as soon as that returns.
    BoxCatcher boxes;
    const auto error = std::make_exception_ptr(EAuException(
        TAuError::NoAnswer, {.server = "tcp:studio", .system = "Tiempo de espera agotado"}));
    TApplication::Instance()->HandleException(error);
    // Fatal, because the fields compared below mean nothing unless exactly one box appeared.
    ASSERT_EQ(boxes.count, 1);
    // The expected parts come from TErrorText itself, so this test checks where they land in the
    // box; the wording is left to the tests above.
    const Message shown = TErrorText::ForException(error);
    EXPECT_EQ(boxes.text, shown.headline);
    EXPECT_EQ(boxes.informative, shown.advice);
    EXPECT_EQ(boxes.details, shown.details);
    // Guards the comparison before it, which would also hold if both sides had lost the server's
    // name.
    EXPECT_TRUE(boxes.details.contains(QStringLiteral("tcp:studio")));
    EXPECT_TRUE(boxes.boldHeadline);
    EXPECT_TRUE(boxes.plainText);
    // Qt's Spanish for OK. It comes from Qt's own catalogue, so it can be absent even when
    // tapbars' sentences are translated.
    EXPECT_TRUE(boxes.buttons.contains(QStringLiteral("Aceptar")))
        << "Qt's own translations (qt6-translations-l10n) not loaded: "
        << boxes.buttons.join(QLatin1Char(',')).toStdString();
}

} // namespace
