// The main window: its stored description, applied when it is created, and
// the start and stop handlers, which hand the worker to WorkerControl.
#include "Unit1.h"

#include "TApplication.h"
#include "TiLedBarAccessible.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <variant>
#include <vector>

TForm1* Form1 = nullptr;
TThread::Ptr<TMyThread> WorkerThread;

namespace {

// The window's stored description, applied in this order when it is created.

struct ButtonEntry {
    const char* name;
    TButton* TForm1::*field;
    int left, top, width, height;
    const char* caption;
    int tabOrder;
    void (TForm1::*onClick)(QObject*);
};

struct BarEntry {
    const char* name;
    TiLedBar* TForm1::*field;
    int left, top, height; // width stays the bar's default
};

struct AudioInEntry {
    const char* name;
};

using Entry = std::variant<ButtonEntry, BarEntry, AudioInEntry>;

const Entry Components[] = {
    ButtonEntry{"Button1", &TForm1::Button1, 0, 0, 75, 25, "start", 0, &TForm1::Button1Click},
    ButtonEntry{"Button2", &TForm1::Button2, 0, 24, 75, 25, "stop", 1, &TForm1::Button2Click},
    BarEntry{"iLedBar1", &TForm1::iLedBar1, 8, 56, 529},
    BarEntry{"iLedBar2", &TForm1::iLedBar2, 40, 55, 529},
    BarEntry{"iLedBar3", &TForm1::iLedBar3, 72, 55, 529},
    BarEntry{"iLedBar4", &TForm1::iLedBar4, 104, 55, 529},
    BarEntry{"iLedBar5", &TForm1::iLedBar5, 136, 55, 529},
    BarEntry{"iLedBar6", &TForm1::iLedBar6, 168, 55, 529},
    BarEntry{"iLedBar7", &TForm1::iLedBar7, 200, 55, 529},
    BarEntry{"iLedBar8", &TForm1::iLedBar8, 232, 55, 529},
    BarEntry{"iLedBar9", &TForm1::iLedBar9, 264, 55, 529},
    AudioInEntry{"DXAudioIn1"},
};

void ApplyWindowSettings(TForm& form) {
    form.SetName(QStringLiteral("Form1"));
    form.SetBounds(192, 107, 298, 621);
    form.SetCaption(QStringLiteral("Form1"));
    form.SetColor(clBtnFace);
    form.SetFont({QStringLiteral("MS Sans Serif"), -11, clWindowText});
    form.SetPixelsPerInch(96);
    form.SetTextHeight(13);
    form.SetOldCreateOrder(false);
}

void ApplyBarSettings(TiLedBar& bar) {
    bar.SetPositionMax(260);
    bar.SetSegmentStyle(ilbssCircle);
    bar.SetFillReferenceEnabled(true);
    bar.SetBorderStyle(ibsLowered);
    bar.SetSectionEnd1(50);
    bar.SetSectionEnd2(75);
    bar.SetPositionMax_2(260);
    bar.SetSectionEnd1_2(50);
    bar.SetSectionEnd2_2(75);
    bar.SetSectionEnd3_2(0);
    bar.SetSectionEnd4_2(0);
}

} // namespace

void TForm1::ApplyCaptureSettings(TDXAudioIn& input) {
    input.DeviceNumber = 0;
    input.InSampleRate = 8000;
    input.InBitsPerSample = 16;
    input.InChannels = 1;
    input.FramesInBuffer = 65536;
    input.PollingInterval = 200;
    // A far sound server's sound comes late: a read waits on until it
    // reaches the farthest tap.
    input.ReadAtLeast = TMyThread::ReachBytes;
    input.SamplesToRead = -1;
    input.RecTime = -1;
}

TForm1::TForm1() {
    TiLedBarAccessible::Install();
    ApplyWindowSettings(*this);
    std::vector<TButton*> tabOrder;
    for (const Entry& entry : Components) {
        std::visit(
            [this, &tabOrder](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, ButtonEntry>) {
                    auto* button = new TButton(this);
                    button->setObjectName(QString::fromLatin1(e.name));
                    button->SetBounds(e.left, e.top, e.width, e.height);
                    button->SetCaption(QString::fromLatin1(e.caption));
                    button->SetTabOrder(e.tabOrder);
                    button->SetOnClick(
                        [this, f = e.onClick](QObject* sender) { (this->*f)(sender); });
                    this->*e.field = button;
                    tabOrder.push_back(button);
                } else if constexpr (std::is_same_v<E, BarEntry>) {
                    auto* bar = new TiLedBar(this);
                    bar->setObjectName(QString::fromLatin1(e.name));
                    bar->SetBounds(e.left, e.top, bar->width(), e.height);
                    ApplyBarSettings(*bar);
                    this->*e.field = bar;
                } else {
                    DXAudioIn1 = std::make_unique<TDXAudioIn>();
                    ApplyCaptureSettings(*DXAudioIn1);
                }
            },
            entry);
    }
    Bars = {iLedBar1, iLedBar2, iLedBar3, iLedBar4, iLedBar5,
            iLedBar6, iLedBar7, iLedBar8, iLedBar9};
    // What a screen reader says: the bars carry no caption, and their object
    // names are code. The buttons' names are their captions.
    for (const TMyThread::Tap& tap : TMyThread::Taps) {
        TiLedBar* bar = Bars[tap.bar];
        // Named by what it shows: the byte at its offset, not a loudness.
        bar->setAccessibleName(QCoreApplication::translate("TForm1", "Byte %1").arg(tap.offset));
        bar->setAccessibleDescription(
            QCoreApplication::translate("TForm1", "The raw value of byte %1 of each recording")
                .arg(tap.offset));
    }
    Button1->setAccessibleDescription(
        QCoreApplication::translate("TForm1", "Starts recording and shows the sound on the bars"));
    Button2->setAccessibleDescription(
        QCoreApplication::translate("TForm1", "Stops recording; the bars keep their last values"));
    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const TButton* a, const TButton* b) {
        return a->TabOrder() < b->TabOrder();
    });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    m_workers = std::make_unique<WorkerControl>(
        WorkerThread, *DXAudioIn1, DXAudioIn1->BlockBytes(),
        [this](std::size_t bar, double position) { Bars[bar]->SetPosition(position); },
        // Dropped unrun if the window goes first.
        [this](std::function<void()> call) {
            QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        },
        [](std::exception_ptr error) { TApplication::Instance()->HandleException(error); });
}

TForm1::~TForm1() {
    // A running worker uses this window's capture input and bars: stop it and
    // let its last pass end before they go.
    m_workers->Close();
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    m_workers->Start();
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    m_workers->Stop();
}
