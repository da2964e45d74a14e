#include "tools/quadro/AplicacaoQuadro.h"

#include "platform/widgets/shell/AccessibleLineEdit.h"
#include "platform/widgets/shell/HouseFonts.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void configurarAplicacaoQuadro()
{
    QApplication::setOrganizationName(QStringLiteral("Tipolux"));
    QApplication::setApplicationName(QStringLiteral("tipolux-quadro"));
    QApplication::setDesktopFileName(QStringLiteral("tipolux-quadro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quadro/tipolux-quadro.png")));
    substituteHouseFonts();
    useHouseSansFont();
    AccessibleLineEdit::install();
    // Qt's own dialogs and buttons speak the program's language.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
}
