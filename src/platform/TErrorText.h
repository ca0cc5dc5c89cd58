#pragma once

#include "capture/TAuError.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

// What the error box says, in the user's language, as desktop guidelines lay
// a box out: a headline in everyday words, what to try below it, and the
// device, the sound server and the system's own reason in the details.
class TErrorText {
    Q_DECLARE_TR_FUNCTIONS(TErrorText)

public:
    struct Message {
        QString headline; // what stopped, and why
        QString advice;   // what to try, the likeliest first; may be empty
        QString details;  // names and the system's reason, one a line; may be empty

        bool operator==(const Message&) const = default;
    };

    // The box for any exception that reaches the message loop.
    static Message ForException(std::exception_ptr error);

    // The words for one capture failure.
    static Message Capture(TAuError code, const TAuErrorArgs& args);

    // Where faults are reported: the address set when tapbars was built.
    static QString ReportAddress();

private:
    static QString Details(TAuError code, const TAuErrorArgs& args);
    static QString Fault();
};
