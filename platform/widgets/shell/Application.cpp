#include "platform/widgets/shell/Application.h"

#include "platform/runtime/Failures.h"
#include "platform/widgets/shell/AccessibleLineEdit.h"
#include "platform/widgets/shell/AltKeys.h"
#include "platform/widgets/shell/Guard.h"
#include "platform/widgets/shell/HintRouter.h"
#include "platform/widgets/shell/HintStyle.h"
#include "platform/widgets/shell/HouseFonts.h"
#include "platform/widgets/shell/MessageBox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <utility>

namespace {

// Qt's own dialogs and buttons speak the program's language.
void loadQtTranslations(QApplication* app)
{
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_hints(new HintRouter(this))
{
    substituteHouseFonts();
    loadQtTranslations(this);
    setStyle(new HintStyle(this));
    new AltKeysTypeNothing(this);
    AccessibleLineEdit::install();
    connect(m_hints, &HintRouter::changed, this, [this] { hintChanged(); });
}

TApplication::~TApplication() = default;

TApplication* TApplication::instance()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::setTitle(const QString& title)
{
    setApplicationName(title);
}

QString TApplication::title() const
{
    return applicationName();
}

void TApplication::setOnException(ExceptionHandler handler)
{
    m_onException = std::move(handler);
}

void TApplication::setOnHint(HintHandler handler)
{
    m_onHint = std::move(handler);
}

QString TApplication::hint() const
{
    return m_hints->text();
}

void TApplication::setHintPause(int milliseconds)
{
    m_hintPause = milliseconds;
}

int TApplication::hintPause() const
{
    return m_hintPause;
}

int TApplication::run(QWidget* mainForm)
{
    // Taskbars and the minimised window show the program's title, not the
    // main window's long caption.
    mainForm->setWindowIconText(title());
    mainForm->show();
    return exec();
}

void TApplication::hintChanged()
{
    if (m_onHint)
        runGuarded(this, m_onHint);
}

void TApplication::handleException(QObject* sender, std::exception_ptr failure)
{
    TApplication* app = instance();
    try {
        try {
            std::rethrow_exception(std::move(failure));
        } catch (const EAbort&) {
            // The user ended the command: nothing to tell.
        } catch (const std::exception& known) {
            if (app && app->m_onException)
                app->m_onException(sender, known);
            else
                MessageBox::show(QString::fromUtf8(known.what()));
        } catch (...) {
            const Exception unknown(QStringLiteral("falha sem descrição"));
            if (app && app->m_onException)
                app->m_onException(sender, unknown);
            else
                MessageBox::show(unknown.message());
        }
    } catch (const std::exception& inHandler) {
        // The failure handler itself failed: say so rather than lose both.
        MessageBox::show(QString::fromUtf8(inHandler.what()));
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // A safety net only: the forms guard their own handlers.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(receiver, std::current_exception());
        return false;
    }
}
