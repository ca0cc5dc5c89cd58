#include "Unit2.h"

#include "Unit1.h"

void TMyThread::Execute() {
    // Form1 is set before any worker exists and outlives every worker.
    RunPasses(*this, *Form1->DXAudioIn1, Form1->Bars);
}
