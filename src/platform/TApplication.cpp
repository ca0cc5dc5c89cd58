// The application object on QApplication: the main window, the message loop
// and the standard error box.
#include "TApplication.h"

#include "AppIdentity.h"
#include "TErrorText.h"
#include "TForm.h"

#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

TApplication::~TApplication() {
    ReleaseMainForm();
}

TApplication* TApplication::Instance() noexcept {
    return dynamic_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::Initialize() {
    setApplicationName(QString::fromLatin1(AppIdentity::Name));
    // Wayland's app id: the desktop finds the launcher entry and icon by it.
    setDesktopFileName(QString::fromLatin1(AppIdentity::DesktopId));
    setQuitOnLastWindowClosed(true);
    LoadTranslations(QLocale::system());
}

bool TApplication::LoadTranslations(const QLocale& locale) {
    removeTranslator(&m_ownTranslator);
    removeTranslator(&m_qtTranslator);
    // qt_add_translations embeds tapbars_LANG.qm under :/i18n.
    const bool own = m_ownTranslator.load(locale, QString::fromLatin1(AppIdentity::Name),
                                          QStringLiteral("_"), QStringLiteral(":/i18n"));
    if (own)
        installTranslator(&m_ownTranslator);
    if (m_qtTranslator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTranslator);
    return own;
}

void TApplication::SetMainForm(std::unique_ptr<TForm> form, std::function<void()> forget) {
    m_mainForm = std::move(form);
    m_forgetMainForm = std::move(forget);
}

void TApplication::ReleaseMainForm() noexcept {
    m_mainForm.reset();
    if (m_forgetMainForm)
        m_forgetMainForm();
    m_forgetMainForm = nullptr;
}

int TApplication::Run() {
    if (m_mainForm)
        m_mainForm->show();
    const int code = exec();
    // The window's components go while the application object still exists.
    ReleaseMainForm();
    return code;
}

void TApplication::HandleException(std::exception_ptr error) {
    const TErrorText::Message message = TErrorText::ForException(error);
    QMessageBox box(QMessageBox::Critical, applicationName(), message.headline, QMessageBox::Ok,
                    m_mainForm.get());
    // The headline in bold, as desktop guidelines set it; the words are
    // never markup.
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { font-weight: bold; }"));
    box.setInformativeText(message.advice);
    if (auto* advice = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        advice->setTextFormat(Qt::PlainText);
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    box.exec();
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (TApplication* app = Instance())
            app->HandleException(std::current_exception());
        else
            throw;
    }
}
