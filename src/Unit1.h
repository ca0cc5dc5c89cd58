#pragma once

#include "TButton.h"
#include "TForm.h"
#include "TiLedBar.h"
#include "Unit2.h"
#include "WorkerControl.h"
#include "capture/TDXAudioIn.h"

#include <QObject>

#include <array>
#include <memory>

// The main window: "start" and "stop", nine LED bars and the capture input.
class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TiLedBar* iLedBar1 = nullptr;
    TiLedBar* iLedBar2 = nullptr;
    TiLedBar* iLedBar3 = nullptr;
    TiLedBar* iLedBar4 = nullptr;
    TiLedBar* iLedBar5 = nullptr;
    TiLedBar* iLedBar6 = nullptr;
    TiLedBar* iLedBar7 = nullptr;
    TiLedBar* iLedBar8 = nullptr;
    TiLedBar* iLedBar9 = nullptr;
    std::unique_ptr<TDXAudioIn> DXAudioIn1;

    // iLedBar1 ... iLedBar9, in order.
    std::array<TiLedBar*, 9> Bars{};

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // The settings the window gives its capture input; the benchmarks
    // record with them too.
    static void ApplyCaptureSettings(TDXAudioIn& input);

private:
    // The start and stop rules over WorkerThread; made with the components.
    std::unique_ptr<WorkerControl> m_workers;
};

// The main window, set while it exists.
extern TForm1* Form1;

// The most recently started worker; empty until the first start.
extern TThread::Ptr<TMyThread> WorkerThread;
