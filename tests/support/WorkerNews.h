#pragma once

#include "TThread.h"

#include <QCoreApplication>

// Waits for an ended worker's thread, whose last act posts its news to the
// window, and delivers what it posted: afterwards whatever that end brings
// (a box, a start that waited for it, the bars' last values) has come, so
// that an absence can be checked.
inline void DeliverEndOf(TThread& worker) {
    worker.WaitFor();
    QCoreApplication::sendPostedEvents();
}
