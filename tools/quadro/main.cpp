#include "platform/runtime/NativeNames.h"
#include "tools/quadro/BoardApplication.h"
#include "tools/quadro/JanelaQuadro.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    configureBoardApplication();

    JanelaQuadro janela;
    janela.show();
    // The folder as the system's bytes: the application object has taken
    // out its own options by now, and a name that is not UTF-8 must still
    // reach its folder.
    QString pasta;
    if (argc > 1)
        pasta = NativeNames::decode(argv[1]);
    else
        pasta = NativeNames::decode(QSettings().value(QStringLiteral("pasta")).toByteArray());
    if (!pasta.isEmpty())
        janela.abrirPasta(QDir::isRelativePath(pasta) ? QDir::current().absoluteFilePath(pasta)
                                                      : pasta);
    return aplicacao.exec();
}
