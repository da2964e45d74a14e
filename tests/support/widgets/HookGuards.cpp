#include "tests/support/widgets/HookGuards.h"

#include "platform/widgets/CurrentDirectory.h"
#include "platform/widgets/HelpService.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TPrintDialog.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <exception>
#include <utility>

namespace {

// What the guards of one hook have installed, innermost last given.
template <typename Hook> Hook& installed()
{
    static Hook hook;
    return hook;
}

// Installs `hook` through `install` and returns the one it replaces.
template <typename Hook, typename Install> Hook replace(Hook hook, Install install)
{
    Hook previous = std::exchange(installed<Hook>(), std::move(hook));
    install(installed<Hook>());
    return previous;
}

} // namespace

FileDialogAnswerer::FileDialogAnswerer(TFileDialog::Answerer answerer)
    : m_previous(replace(std::move(answerer), &TFileDialog::setAnswerer))
{
}

FileDialogAnswerer::~FileDialogAnswerer()
{
    replace(std::move(m_previous), &TFileDialog::setAnswerer);
}

MessageBoxResponder::MessageBoxResponder(Responder responder)
    : m_previous(replace(std::move(responder), &MessageBox::setResponder))
{
}

MessageBoxResponder::~MessageBoxResponder()
{
    replace(std::move(m_previous), &MessageBox::setResponder);
}

PrintDialogResponder::PrintDialogResponder(Responder responder)
    : m_previous(replace(std::move(responder), &TPrintDialog::setResponder))
{
}

PrintDialogResponder::~PrintDialogResponder()
{
    replace(std::move(m_previous), &TPrintDialog::setResponder);
}

HelpObserver::HelpObserver(Observer observer)
    : m_previous(replace(std::move(observer), &HelpService::setObserver))
{
}

HelpObserver::~HelpObserver()
{
    replace(std::move(m_previous), &HelpService::setObserver);
}

HintHandlerGuard::HintHandlerGuard(TApplication::HintHandler handler)
    : m_previous(TApplication::instance()->onHint())
{
    TApplication::instance()->setOnHint(std::move(handler));
}

HintHandlerGuard::~HintHandlerGuard()
{
    TApplication::instance()->setOnHint(std::move(m_previous));
}

ExceptionHandlerGuard::ExceptionHandlerGuard(TApplication::ExceptionHandler handler)
    : m_previous(TApplication::instance()->onException())
{
    TApplication::instance()->setOnException(std::move(handler));
}

ExceptionHandlerGuard::~ExceptionHandlerGuard()
{
    TApplication::instance()->setOnException(std::move(m_previous));
}

ProgramSearchPath::ProgramSearchPath(const QString& path)
    : m_previous(qgetenv("PATH")), m_wasSet(qEnvironmentVariableIsSet("PATH"))
{
    qputenv("PATH", QFile::encodeName(path));
}

ProgramSearchPath::~ProgramSearchPath()
{
    if (m_wasSet)
        qputenv("PATH", m_previous);
    else
        qunsetenv("PATH");
}

CurrentDirectoryGuard::CurrentDirectoryGuard(const QString& folder)
    : m_previous(CurrentDirectory::path())
{
    CurrentDirectory::enter(folder);
}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    // The folder before may be gone by now (a test's temporary folder);
    // then the temporary folder's root is as good a place as any.
    try {
        CurrentDirectory::enter(m_previous.isEmpty() ? QDir::tempPath() : m_previous);
    } catch (const std::exception&) {
        QDir::setCurrent(QDir::tempPath());
    }
}

ScreenCursorGuard::ScreenCursorGuard(TCursor cursor) : m_previous(ScreenCursor::current())
{
    ScreenCursor::set(cursor);
}

ScreenCursorGuard::~ScreenCursorGuard()
{
    ScreenCursor::set(m_previous);
}
