#include "tools/quadro/JanelaQuadro.h"

#include "tools/quadro/TabelaTrabalhos.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

// What the window says of its rows: how many are shown and how many have a
// problem, the line over an empty table, and the folder's situation.

QString JanelaQuadro::arquivosComProblema(int quantos)
{
    return quantos == 1 ? QStringLiteral("1 arquivo com problema")
                        : QStringLiteral("%1 arquivos com problema").arg(quantos);
}

void JanelaQuadro::atualizarContagem()
{
    QString contagem =
        QStringLiteral("%1 de %2 arquivos").arg(m_filtro.rowCount()).arg(m_modelo.rowCount());
    if (const int passados = m_filtro.achadosNoPassado(); passados > 0)
        contagem += passados == 1
                        ? QStringLiteral(" (1 já passado, achado pela busca)")
                        : QStringLiteral(" (%1 já passados, achados pela busca)").arg(passados);
    m_contagem->setText(contagem);
    if (m_contagem->text() != m_busca->accessibleDescription())
        m_anuncio.start();
    // Kept by the model as rows come and go: this runs on every change.
    const int problemas = m_modelo.comProblema();
    m_comProblema->setText(arquivosComProblema(problemas));
    m_comProblema->setVisible(problemas > 0);

    if (m_filtro.rowCount() > 0)
        m_tabela->definirAviso({});
    else if (m_modelo.rowCount() == 0)
        m_tabela->definirAviso(m_loader.loading() || m_pasta.isEmpty() ? QString()
                               : !m_falhaDaPasta.isEmpty()             ? m_falhaDaPasta
                               : !m_situacao.isEmpty()
                                   ? m_situacao
                                   : QStringLiteral("Nenhum arquivo de cliente nesta pasta."));
    else if (m_filtro.buscando())
        m_tabela->definirAviso(avisoDaBusca());
    else if (m_filtro.soProblemas())
        m_tabela->definirAviso(QStringLiteral("Nenhum arquivo com problema."));
    else // every job is past, and the switch hides them
        m_tabela->definirAviso(
            m_modelo.rowCount() == 1
                ? QStringLiteral("Nenhum trabalho de hoje em diante. 1 trabalho já passou: "
                                 "desligue “Só os próximos trabalhos” (Alt+P) para vê-lo.")
                : QStringLiteral("Nenhum trabalho de hoje em diante. %1 trabalhos já passaram: "
                                 "desligue “Só os próximos trabalhos” (Alt+P) para vê-los.")
                      .arg(m_modelo.rowCount()));
    manterPrimeiraLinha();
    mostrarSituacao();
}

void JanelaQuadro::mostrarSituacao()
{
    // Said once: over the empty table when it is why the table is empty,
    // in the status bar while there are rows.
    const QString naBarra = m_modelo.rowCount() > 0 ? m_situacao : QString();
    if (naBarra == m_situacaoNaBarra)
        return;
    if (!naBarra.isEmpty())
        statusBar()->showMessage(naBarra);
    else if (statusBar()->currentMessage() == m_situacaoNaBarra)
        statusBar()->clearMessage();
    m_situacaoNaBarra = naBarra;
}
