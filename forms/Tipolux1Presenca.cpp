#include "forms/Tipolux1.h"

#include "data/EmUso.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/shell/MessageBox.h"
#include "platform/widgets/shell/ServerWait.h"

#include <QFileInfo>

#include <chrono>

namespace {

// A share that takes longer than this to show a small file is taken to have
// no lock there: the question is a courtesy, and the open goes on. Less
// than the second after which the window says it waits for the server.
constexpr std::chrono::milliseconds kReadWait{900};

QString quem(const QuemAbriu& outro)
{
    if (outro.nome.trimmed().isEmpty() || outro.nome == outro.usuario)
        return outro.usuario;
    return QStringLiteral("%1 (%2)").arg(outro.nome.trimmed(), outro.usuario);
}

} // namespace

bool TFormTipolux::podeAbrir(const QString& path)
{
    const std::optional<QuemAbriu> outro =
        ServerWait::run([](const QString& job) { return outroComAberto(job, kReadWait); }, path);
    if (!outro)
        return true;
    const QDateTime desde = outro->desde.toLocalTime();
    // Opening is no loss: Enter opens, and a save over the other counter's
    // later save still asks first. Esc leaves the window as it was.
    return MessageBox::offer(
        QStringLiteral("O trabalho \"%1\" já está aberto em outro balcão: %2, no computador "
                       "\"%3\", desde %4 às %5.\n\n"
                       "Abrir assim mesmo? Se o outro balcão gravar antes, Salvar pergunta "
                       "antes de gravar por cima do que ele gravou.")
            .arg(NativeNames::readable(QFileInfo(path).fileName()), quem(*outro), outro->maquina,
                 desde.toString(QStringLiteral("dd/MM/yyyy")),
                 desde.toString(QStringLiteral("HH:mm"))),
        QStringLiteral("&Abrir assim mesmo"), QStringLiteral("&Cancelar"));
}
