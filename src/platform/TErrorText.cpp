// The error box's words, through tr(): each capture failure's code and
// arguments become what happened, where, why and what to try.
#include "TErrorText.h"

#include "EThread.h"
#include "capture/EAuException.h"

#include <QStringList>

#include <initializer_list>

namespace {

// What happened, where and why in one paragraph; what to try in the next.
QString Compose(std::initializer_list<QString> what, const QString& advice) {
    QStringList sentences;
    for (const QString& sentence : what) {
        if (!sentence.isEmpty())
            sentences << sentence;
    }
    return sentences.join(QLatin1Char(' ')) + QStringLiteral("\n\n") + advice;
}

} // namespace

QString TErrorText::Reason(const TAuErrorArgs& args) {
    QString system = QString::fromStdString(args.system).trimmed();
    if (system.isEmpty())
        return {};
    if (system.endsWith(QLatin1Char('.')))
        system.chop(1);
    return tr("The sound system gave this reason: %1.").arg(system);
}

QString TErrorText::Fault() {
    return tr("This is a fault in tapbars. Press \"stop\", then \"start\"; if it happens again, "
              "please report it.");
}

QString TErrorText::Capture(TAuError code, const TAuErrorArgs& args) {
    const QString device = QString::fromStdString(args.device);
    const QString server = QString::fromStdString(args.server);
    const bool named = !args.server.empty();
    const QString reason = Reason(args);
    // ALSA's "default" is tried only once no sound server has answered; a
    // device named otherwise goes to ALSA straight away.
    const QString noServer =
        args.device == "default"
            ? tr("No sound server was found, so tapbars tried to record through ALSA directly.")
            : QString();
    // Through a server, tapbars records from its default input: name any other.
    const QString input = args.device.empty() || args.device == "default"
                              ? QString()
                              : tr("It was recording from the input \"%1\".").arg(device);
    const QString report = tr("This is a fault in tapbars: please report it.");

    switch (code) {
    case TAuError::Busy:
        return Compose({tr("tapbars began a new recording while another one was still under way.")},
                       Fault());
    case TAuError::NotReading:
        return Compose({tr("tapbars tried to read sound before any recording had begun.")},
                       Fault());
    case TAuError::NotOpen:
        return Compose({tr("tapbars tried to read sound, but no recording was open.")}, Fault());
    case TAuError::NoDevices:
        return Compose(
            {tr("The sound system lists no capture device, so there is nothing to record from.")},
            tr("Connect a microphone or another sound input and check the computer's sound "
               "settings, then press \"start\" again."));
    case TAuError::NoSuchDevice:
        return Compose(
            {tr("The sound system has no capture device number %1: its capture devices are "
                "numbered from 0 to %2.")
                 .arg(args.number)
                 .arg(args.count - 1)},
            tr("Check that the capture device is connected, then press \"start\" again."));
    case TAuError::BadFormat:
        return Compose({tr("tapbars is set to record in a sound format that the capture device "
                           "\"%1\" cannot take.")
                            .arg(device)},
                       report);
    case TAuError::DeviceOpen:
        return Compose(
            {noServer, tr("The capture device \"%1\" could not be opened.").arg(device), reason},
            tr("Check that a microphone or another sound input is connected and that no other "
               "program holds it, or start the desktop's sound server (PipeWire or PulseAudio). "
               "Then press \"start\" again."));
    case TAuError::DeviceSetup:
        return Compose({noServer,
                        tr("The capture device \"%1\" refused the sound format that tapbars "
                           "records in.")
                            .arg(device),
                        reason},
                       tr("Start the desktop's sound server (PipeWire or PulseAudio), which "
                          "converts the sound for tapbars, then press \"start\" again."));
    case TAuError::DeviceRead:
        return Compose(
            {noServer, tr("Reading sound from the capture device \"%1\" failed.").arg(device),
             reason},
            tr("The device may have been unplugged or taken by another program. Check it, "
               "then press \"start\" again."));
    case TAuError::ServerFormat:
        return Compose({named ? tr("The sound server at \"%1\" cannot record in the sound "
                                   "format that tapbars asks for.")
                                    .arg(server)
                              : tr("The default sound server cannot record in the sound format "
                                   "that tapbars asks for."),
                        input, reason},
                       report);
    case TAuError::ServerRefused:
        return Compose(
            {named ? tr("The sound server at \"%1\" answered, but refused to let tapbars "
                        "record.")
                         .arg(server)
                   : tr("The default sound server answered, but refused to let tapbars record."),
             reason},
            tr("Start tapbars as yourself, in your own desktop session: a program started as "
               "another user, such as root, may not use your session's sound server. Then "
               "press \"start\" again."));
    case TAuError::ServerIncompatible:
        return Compose({named ? tr("The sound server at \"%1\" does not understand what tapbars "
                                   "asks of it.")
                                    .arg(server)
                              : tr("The default sound server does not understand what tapbars "
                                   "asks of it."),
                        reason},
                       tr("The sound server and tapbars do not work together: the server may be "
                          "too old or too new, or not fully compatible with PulseAudio. Update "
                          "the sound server and tapbars, then press \"start\" again."));
    case TAuError::ClientFault:
        return Compose({named ? tr("tapbars could not ask the sound server at \"%1\" for a "
                                   "recording.")
                                    .arg(server)
                              : tr("tapbars could not ask the default sound server for a "
                                   "recording."),
                        reason},
                       report);
    case TAuError::ServerGone:
        return Compose(
            {named ? tr("The sound server at \"%1\" went away and did not come back.").arg(server)
                   : tr("The default sound server went away and did not come back."),
             reason},
            tr("It may be restarting, or it may have been stopped. Press \"start\" "
               "again once it runs."));
    case TAuError::StreamEnded:
        return Compose(
            {named ? tr("The sound server at \"%1\" refused or ended the recording.").arg(server)
                   : tr("The default sound server refused or ended the recording."),
             input, reason},
            tr("Check in the desktop's sound settings that there is an input and "
               "that it is enabled, then press \"start\" again."));
    case TAuError::NoSound:
        return Compose({named ? tr("The sound server at \"%1\" started the recording, but no "
                                   "sound came.")
                                    .arg(server)
                              : tr("The default sound server started the recording, but no "
                                   "sound came."),
                        input},
                       tr("The input may be suspended, or its device may have stalled. Check "
                          "the input in the desktop's sound settings, or unplug its device and "
                          "plug it in again, then press \"start\" again."));
    case TAuError::ServerSlow:
        return Compose({named ? tr("The sound server at \"%1\" answers, but did not start the "
                                   "recording in time.")
                                    .arg(server)
                              : tr("The default sound server answers, but did not start the "
                                   "recording in time.")},
                       tr("It may be overloaded. Press \"start\" again when the computer is "
                          "less busy."));
    case TAuError::NoAnswer:
        return Compose({named ? tr("The sound server at \"%1\" does not answer.").arg(server)
                              : tr("The default sound server does not answer.")},
                       tr("It may have stopped or hung. Restart it, for example by logging out "
                          "and in again, then press \"start\" again."));
    case TAuError::ServerRead:
        return Compose({named ? tr("The recorded sound could not be read from the sound server "
                                   "at \"%1\".")
                                    .arg(server)
                              : tr("The recorded sound could not be read from the default sound "
                                   "server."),
                        reason},
                       tr("Press \"start\" again; if this keeps happening, restart the sound "
                          "server."));
    }
    return Compose({tr("The recording failed for a reason that tapbars does not know.")}, Fault());
}

QString TErrorText::ForException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAuException& e) {
        return Capture(e.Code(), e.Args());
    } catch (const EThread& e) {
        // "Thread creation error: %s" stays as the program's description gives it.
        return QString::fromLocal8Bit(e.what());
    } catch (const std::exception& e) {
        QString what = QString::fromLocal8Bit(e.what()).trimmed();
        if (what.endsWith(QLatin1Char('.')))
            what.chop(1);
        return Compose({tr("An unexpected error stopped the action: %1.").arg(what)}, Fault());
    } catch (...) {
        return Compose({tr("An unexpected error stopped the action, and it came without a "
                           "description.")},
                       Fault());
    }
}
