#pragma once

#include <QApplication>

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

    void Initialize();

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

    // Shows the exception's message in the standard error box.
    void HandleException(std::exception_ptr error);

    // Runs handler; an exception leaving it goes to HandleException, so the
    // message loop and the window carry on.
    static void Dispatch(const std::function<void()>& handler);

private:
    void SetMainForm(std::unique_ptr<TForm> form, std::function<void()> forget);
    void ReleaseMainForm() noexcept;

    std::unique_ptr<TForm> m_mainForm;
    std::function<void()> m_forgetMainForm;
};
