#pragma once

#include "capture/TAuError.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

// What the error box says, in the user's language: what happened, where (the
// device or the sound server), the system's own reason, and what to try.
class TErrorText {
    Q_DECLARE_TR_FUNCTIONS(TErrorText)

public:
    // The box's text for any exception that reaches the message loop.
    static QString ForException(std::exception_ptr error);

    // The words for one capture failure.
    static QString Capture(TAuError code, const TAuErrorArgs& args);

private:
    static QString Reason(const TAuErrorArgs& args);
    static QString Fault();
};
