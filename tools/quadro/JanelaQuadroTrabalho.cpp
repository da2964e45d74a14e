#include "tools/quadro/JanelaQuadro.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/DesktopFolder.h"
#include "tools/quadro/OpenInTipolux.h"
#include "tools/quadro/TabelaTrabalhos.h"

#include <QApplication>
#include <QClipboard>

// What the board does with the job on the current row: opens it in Tipolux,
// shows its folder, copies the chosen rows.

void JanelaQuadro::abrirTrabalho(const QModelIndex& visivel)
{
    if (!visivel.isValid())
        return;
    const QString falha = openInTipolux(m_filtro.trabalho(m_tabela->toFilter(visivel)).caminho());
    if (!falha.isEmpty())
        avisar(falha);
}

void JanelaQuadro::abrirAtual()
{
    const QModelIndex atual = m_tabela->currentIndex();
    abrirTrabalho(atual.isValid() ? atual : m_tabela->columns().index(0, 0));
}

void JanelaQuadro::abrirPastaDoAtual()
{
    const QModelIndex atual = m_tabela->currentIndex();
    if (!atual.isValid())
        return;
    const QUrl pasta =
        DesktopFolder::folderOf(m_filtro.trabalho(m_tabela->toFilter(atual)).caminho());
    if (!DesktopFolder::open(pasta))
        avisar(QStringLiteral("Não foi possível mostrar a pasta %1 no gerenciador de arquivos.")
                   .arg(NativeNames::readable(NativeNames::decode(
                       QUrl::fromPercentEncoding(pasta.path(QUrl::FullyEncoded).toLatin1())
                           .toUtf8()))));
}

void JanelaQuadro::copiar()
{
    if (m_filtro.rowCount() == 0)
        return;
    QApplication::clipboard()->setText(m_tabela->selectionAsText());
}
