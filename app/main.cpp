#include "app/SingleWindow.h"
#include "forms/Tipolux1.h"
#include "platform/runtime/CommandLine.h"
#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "platform/widgets/shell/Guard.h"

#include <QTimer>

#include <memory>

namespace {

const CommandLine::Program kTipolux = {
    "tipolux",
    "Uso: tipolux [opções do Qt] [--] [ARQUIVO]\n"
    "Controle de clientes e serviços para pequenas gráficas.\n"
    "\n"
    "Com ARQUIVO, abre esse arquivo de dados (.DGR) ao começar, como o comando\n"
    "Abrir; um nome que não existe é criado vazio. Se uma janela do Tipolux já\n"
    "tem o ARQUIVO aberto, ela vem para a frente e nada mais se abre.\n"
    "\n"
    "Opções:\n"
    "  -h, --help     Mostra esta ajuda.\n"
    "  -v, --version  Mostra a versão do programa.\n"
    "  --             O que vem depois é nome de arquivo, também um nome que\n"
    "                 começa com \"-\".\n"
    "\n"
    "As opções do Qt (-platform, -style, -reverse, -display...) valem antes de \"--\".\n",
    "só um arquivo de cada vez; foram dados"};

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine(kTipolux, argc, argv);
    if (const std::optional<int> answered = commandLine.answerOwnOption())
        return *answered;
    // With nothing the toolkit could take, a wrong command line is refused
    // before it starts, so also where there is no display to start it on.
    if (!commandLine.offersToolkitOptions() && !commandLine.readName())
        return CommandLine::kUsageError;
    TApplication app(commandLine.toolkitArgc(), commandLine.toolkitArgv());
    if (!commandLine.readName())
        return CommandLine::kUsageError;
    // A job already open in a window of this user comes forward there.
    SingleWindow singleWindow;
    if (singleWindow.handOver(commandLine.name()))
        return 0;
    app.setTitle(QStringLiteral("Tipolux"));

    // The main window lives until the end. It builds the calendar and the
    // about box the first time each is opened, which keeps the start quick;
    // they belong to it, so closing it ends the program even while they are
    // shown, and they are freed with it.
    auto mainForm = std::make_unique<TFormTipolux>();
    FormTipolux = mainForm.get();

    // A file named on the command line is opened from the message loop, once
    // the window shows, so that a failure is reported over it like any other.
    if (const std::optional<QString> file = commandLine.name())
        QTimer::singleShot(0, FormTipolux, guarded(FormTipolux, [name = *file] {
                               FormTipolux->AbrirPeloNome(name);
                           }));

    // Asked once the file above is open, so that a second start on the same
    // file, right after this one, finds it here.
    QTimer::singleShot(0, FormTipolux, [&singleWindow] {
        singleWindow.serve([] { return FormTipolux->OpenDialog1->FileName; },
                           [] {
                               FormTipolux->setWindowState(FormTipolux->windowState() &
                                                           ~Qt::WindowMinimized);
                               FormTipolux->show();
                               FormTipolux->raise();
                               FormTipolux->activateWindow();
                           });
    });

    app.run(FormTipolux);
    return 0;
}
