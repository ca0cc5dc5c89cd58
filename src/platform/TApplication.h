#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <functional>
#include <memory>

class TForm;

// The application object: owns the main window and runs the message loop.
// An exception that leaves a handler run through Dispatch, as every button's
// click handler is, is shown in the standard error box. Qt does not recover
// from an exception that crosses its event loop: other handlers catch their
// own.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The running application object, or null.
    static TApplication* Instance() noexcept;

    // Names the program to the desktop and loads the translations for the
    // system's locale.
    void Initialize();

    // Replaces the loaded translations with those for locale: tapbars' own,
    // embedded in the program, and Qt's, from the system (the box's buttons).
    // A language without them stays English. Returns whether tapbars' own
    // were found.
    bool LoadTranslations(const QLocale& locale);

    // Creates the main window and keeps reference pointing at it for as long
    // as it exists. A main window already there goes first.
    template <class T> void CreateForm(T*& reference) {
        ReleaseMainForm();
        auto form = std::make_unique<T>();
        reference = form.get();
        SetMainForm(std::move(form), [&reference] { reference = nullptr; });
    }

    TForm* MainForm() const noexcept { return m_mainForm.get(); }

    // Shows the main window and runs the message loop until it closes.
    int Run();

    // Shows the exception in the standard error box, worded by TErrorText.
    void HandleException(std::exception_ptr error);

    // Runs handler; an exception leaving it goes to HandleException, so the
    // message loop and the window carry on.
    static void Dispatch(const std::function<void()>& handler);

private:
    void SetMainForm(std::unique_ptr<TForm> form, std::function<void()> forget);
    void ReleaseMainForm() noexcept;

    std::unique_ptr<TForm> m_mainForm;
    std::function<void()> m_forgetMainForm;
    QTranslator m_ownTranslator;
    QTranslator m_qtTranslator;
};
