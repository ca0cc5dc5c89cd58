// The error box's words, through tr(): each capture failure's code and
// arguments become a headline, what to try, and the details.
#include "TErrorText.h"

#include "EThread.h"
#include "capture/EAuException.h"

#include <QStringList>

namespace {

// ALSA's "default" is tried only once no sound server has answered; a device
// named otherwise goes to ALSA straight away.
bool NoServer(TAuError code, const TAuErrorArgs& args) {
    // The match on the name is exact and the code must fit too: DeviceOpen on "hw:0" gives false,
    // and so does BadFormat on "default".
    return args.device == "default" &&
           (code == TAuError::DeviceOpen || code == TAuError::DeviceSetup ||
            code == TAuError::DeviceRead);
}

// Decides the label in Details(): these codes name the device as an ALSA device, all others as a
// sound input. It holds the three codes of NoServer() plus BadFormat, so a box that mentions the
// direct ALSA attempt also labels the device that way.
bool ThroughAlsa(TAuError code) {
    return code == TAuError::BadFormat || code == TAuError::DeviceOpen ||
           code == TAuError::DeviceSetup || code == TAuError::DeviceRead;
}

// Takes bytes in the locale's encoding and drops the white space around them and one full stop, so
// " Device busy.\n" becomes "Device busy". Text with nothing else in it comes back empty, which
// callers take as no reason given.
QString Trimmed(const std::string& text) {
    QString trimmed = QString::fromLocal8Bit(text).trimmed();
    // Must follow trimmed(): a line break after the full stop would otherwise hide it from this
    // test.
    if (trimmed.endsWith(QLatin1Char('.')))
        trimmed.chop(1);
    return trimmed;
}

} // namespace

// Kept out of tr() and filled in as %1 by its callers, so a translation need not contain the
// address.
QString TErrorText::ReportAddress() {
    return QString::fromUtf8(TAPBARS_BUG_REPORT);
}

// Advice for faults where another try is worth offering. Capture() has a second wording, without
// the retry, for codes where it only asks for a report.
QString TErrorText::Fault() {
    return tr("This is a fault in tapbars. Press \"start\" to try again; if it happens again, "
              "please report it to %1 with this message's details.")
        .arg(ReportAddress());
}

// Builds the lines in a fixed order: what the code means, the ALSA note, server, device, system
// reason. Whatever has no value is left out, so the result may be empty. DeviceOpen with device
// "default", no server and the reason "Device busy." gives three lines: the ALSA note, "ALSA
// device: default" and "Reason given by the system: Device busy".
QString TErrorText::Details(TAuError code, const TAuErrorArgs& args) {
    QStringList lines;
    switch (code) {
    case TAuError::Busy:
        lines << tr("tapbars began a new recording while another one was still under way.");
        break;
    case TAuError::NotReading:
        lines << tr("tapbars tried to read sound before any recording had begun.");
        break;
    case TAuError::NotOpen:
        lines << tr("tapbars tried to read sound, but no recording was open.");
        break;
    case TAuError::NoSuchDevice:
        // Numbers start at 0, so a count of 3 is shown as "from 0 to 2".
        lines << tr("The sound inputs are numbered from 0 to %1.").arg(args.count - 1);
        break;
    case TAuError::ClientFault:
        lines << tr("The sound system would not take tapbars' request for a recording.");
        break;
    // The other codes have no sentence of their own here; a new code lands here silently unless it
    // gets a case above.
    default:
        break;
    }
    // The codes NoServer() accepts add nothing in the switch, so this note is the first line
    // whenever it appears.
    if (NoServer(code, args))
        lines << tr("No sound server was found, so tapbars tried to record through ALSA "
                    "directly.");
    if (!args.server.empty())
        lines << tr("Sound server: %1").arg(QString::fromStdString(args.server));
    if (!args.device.empty()) {
        const QString device = QString::fromStdString(args.device);
        lines << (ThroughAlsa(code) ? tr("ALSA device: %1").arg(device)
                                    : tr("Sound input: %1").arg(device));
    }
    // Tested after trimming, so a reason made only of spaces or a lone full stop adds no line.
    // Unlike the server and device names, which are read as UTF-8, this text is read in the
    // locale's encoding.
    if (const QString system = Trimmed(args.system); !system.isEmpty())
        lines << tr("Reason given by the system: %1").arg(system);
    return lines.join(QLatin1Char('\n'));
}

// The details are worked out once and go unchanged into whichever message is returned; the switch
// chooses only the headline and the advice.
TErrorText::Message TErrorText::Capture(TAuError code, const TAuErrorArgs& args) {
    const QString details = Details(code, args);
    const QString report =
        tr("This is a fault in tapbars: please report it to %1 with this message's details.")
            .arg(ReportAddress());
    // Ends in a full stop, so the cases that use it add a space before their own next sentence.
    const QString startServer = tr("Start the desktop's sound server; on a PipeWire desktop, "
                                   "install the package pipewire-pulse.");

    // There is no default label, so a compiler that checks enum switches can warn when a new code
    // has no words here.
    switch (code) {
    // These three share headline and advice; only the first line of the details tells them apart.
    case TAuError::Busy:
    case TAuError::NotReading:
    case TAuError::NotOpen:
        return {tr("Recording stopped because of a fault in tapbars."), Fault(), details};
    case TAuError::NoDevices:
        return {tr("Recording stopped because this computer has no sound input."),
                tr("Connect a microphone or another sound input and check that it is turned on "
                   "in the sound settings, then press \"start\" again."),
                details};
    // The headline shows the number asked for, and the details show the range that exists.
    case TAuError::NoSuchDevice:
        return {tr("Recording stopped because sound input %1 is not there.").arg(args.number),
                tr("Connect the sound input, then press \"start\" again."), details};
    // Both codes read the same in the box, but the details label the device differently: ALSA
    // device for BadFormat, sound input for ServerFormat.
    case TAuError::BadFormat:
    case TAuError::ServerFormat:
        return {tr("Recording stopped because tapbars asked for a sound format that cannot be "
                   "recorded."),
                report, details};
    case TAuError::DeviceOpen:
        // Has to come before the general return below. With "default" the missing server is the
        // likeliest cause and is advised first; for a device named otherwise, only the device
        // itself is to be checked.
        if (NoServer(code, args))
            return {tr("Recording stopped because no sound server is running and the sound "
                       "input could not be opened."),
                    startServer + QLatin1Char(' ') +
                        tr("Without a sound server, check that a microphone or another sound "
                           "input is connected and that no other program is using it. Then "
                           "press \"start\" again."),
                    details};
        return {tr("Recording stopped because the sound input could not be opened."),
                tr("Check that the sound input is connected and that no other program is using "
                   "it, then press \"start\" again."),
                details};
    // Not split by NoServer(): a sound server helps with the format whatever the device is called,
    // so the advice to start one is given each time.
    case TAuError::DeviceSetup:
        return {tr("Recording stopped because the sound input cannot record in the format "
                   "that tapbars needs."),
                startServer + QLatin1Char(' ') +
                    tr("The sound server converts the sound for tapbars. Then press \"start\" "
                       "again."),
                details};
    case TAuError::DeviceRead:
        return {tr("Recording stopped because the sound input could no longer be read."),
                tr("Check that the microphone or other sound input is still plugged in and that "
                   "no other program has taken it over, then press \"start\" again."),
                details};
    case TAuError::ServerRefused:
        return {tr("Recording stopped because the sound server did not allow tapbars to "
                   "record."),
                tr("Start tapbars as yourself, from your own desktop session: the sound server "
                   "lets only the session's own user record, not another user such as root. "
                   "Then press \"start\" again."),
                details};
    case TAuError::ServerIncompatible:
        return {tr("Recording stopped because the sound server and tapbars do not understand "
                   "each other."),
                tr("Update the sound server and tapbars to the versions your system offers, then "
                   "press \"start\" again."),
                details};
    // Shares its headline with Busy, but the advice asks only for a report and does not suggest
    // trying again.
    case TAuError::ClientFault:
        return {tr("Recording stopped because of a fault in tapbars."), report, details};
    case TAuError::ServerGone:
        return {tr("Recording stopped because the sound server closed and did not come back."),
                tr("Wait until the sound server has restarted, or restart it, for example by "
                   "logging out and in again. Then press \"start\" again."),
                details};
    case TAuError::StreamEnded:
        return {tr("Recording stopped because the sound server refused or ended the "
                   "recording."),
                tr("Check in the desktop's sound settings that a sound input is chosen and "
                   "turned on, then press \"start\" again."),
                details};
    case TAuError::NoSound:
        return {tr("Recording stopped because no sound came from the sound input."),
                tr("Check in the desktop's sound settings that the sound input is turned on, "
                   "or unplug the microphone and plug it in again. Then press \"start\" again."),
                details};
    case TAuError::ServerSlow:
        return {tr("Recording stopped because the sound server was too slow to start it."),
                tr("Press \"start\" again when the computer is less busy. If the sound server "
                   "runs on another computer, check the network connection to it."),
                details};
    case TAuError::NoAnswer:
        return {tr("Recording stopped because the sound server does not answer."),
                tr("Restart the sound server, for example by logging out and in again, then "
                   "press \"start\" again."),
                details};
    case TAuError::ServerRead:
        return {tr("Recording stopped because the recorded sound could not be received from "
                   "the sound server."),
                tr("Press \"start\" again. If this keeps happening, restart the sound server, "
                   "for example by logging out and in again."),
                details};
    }
    // Reached when the code matches no case, such as an enumerator added later. Without it such a
    // value would run off the end of the function, which is undefined behaviour.
    return {tr("Recording stopped because of a fault in tapbars."), Fault(), details};
}

// An exception_ptr cannot be inspected directly, so the exception is thrown again here and sorted
// by type in the handlers. The pointer must not be null, as std::rethrow_exception requires.
TErrorText::Message TErrorText::ForException(std::exception_ptr error) {
    try {
        // C++ takes the first handler that matches, so the specific classes must stay ahead of
        // std::exception, and the catch-all must stay last.
        std::rethrow_exception(error);
    } catch (const EAuException& e) {
        return Capture(e.Code(), e.Args());
    } catch (const EThread& e) {
        // "Thread creation error: %s" stays English in every language.
        return {QString::fromLocal8Bit(e.what()), {}, {}};
    } catch (const std::exception& e) {
        // Trimmed so that the text fits after "Error: "; an empty what() leaves the details empty
        // instead of showing a bare label.
        const QString what = Trimmed(e.what());
        return {tr("An unexpected fault in tapbars stopped what it was doing."), Fault(),
                what.isEmpty() ? QString() : tr("Error: %1").arg(what)};
    } catch (...) {
        // Something thrown that is not a std::exception, an int for example, carries no text to
        // show.
        return {tr("An unexpected fault in tapbars stopped what it was doing."), Fault(), {}};
    }
}
