#include "tools/quadro/JanelaQuadro.h"

#include "tools/quadro/TabelaTrabalhos.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

// The search box and the switches: what is typed, the keys the box leaves
// to the window and to the table, and the row that is current after a
// search.

void JanelaQuadro::procurar()
{
    m_busca->setFocus(Qt::ShortcutFocusReason);
    m_busca->selectAll();
}

void JanelaQuadro::limparBusca()
{
    m_busca->clear();
}

bool JanelaQuadro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_busca && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence tecla(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* acao : m_comandosDaBusca) {
            if (acao->shortcuts().contains(tecla)) {
                event->ignore();
                return true;
            }
        }
    }
    // The arrows in the search box move through the rows it leaves, and
    // Enter opens the current one.
    if (watched == m_busca && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            abrirAtual();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(m_tabela, event);
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void JanelaQuadro::alternarProximos()
{
    const bool ligado = m_proximos->isChecked();
    m_filtro.definirSoProximos(ligado);
    if (!ligado)
        return;
    // Soonest first: today's jobs at the top, in sight.
    ordenar(ModeloTrabalhos::Data, Qt::AscendingOrder);
    m_tabela->scrollToTop();
    m_linhaEscolhida = false;
    if (m_filtro.rowCount() > 0)
        m_tabela->setCurrentIndex(m_tabela->cell(0, ModeloTrabalhos::Cliente));
}

QString JanelaQuadro::avisoDaBusca() const
{
    const QString procurado = m_busca->text().trimmed();
    // Only the problems switch can hide a job the search finds: the
    // coming-jobs switch shows the past ones below the others.
    const int semProblema = m_filtro.achadosEmTudo();
    if (semProblema == 0)
        return QStringLiteral("Nenhum trabalho tem tudo o que foi procurado: “%1”.").arg(procurado);
    return (semProblema == 1 ? QStringLiteral("Nenhum arquivo com problema tem “%1”; 1 trabalho "
                                              "sem problema tem: desligue “Só os com problema” "
                                              "(Alt+B) para vê-lo.")
                             : QStringLiteral("Nenhum arquivo com problema tem “%1”; %2 trabalhos "
                                              "sem problema têm: desligue “Só os com problema” "
                                              "(Alt+B) para vê-los."))
        .arg(procurado)
        .arg(semProblema);
}

void JanelaQuadro::manterPrimeiraLinha()
{
    // Until the person chooses a row, the top row is the current one: the
    // one Enter opens. A new search or folder starts from the top again.
    if (m_filtro.rowCount() == 0 || (m_linhaEscolhida && m_tabela->currentIndex().isValid()))
        return;
    const QModelIndex primeira = m_tabela->cell(0, ModeloTrabalhos::Cliente);
    if (m_tabela->currentIndex().row() != 0 || !m_tabela->currentIndex().isValid())
        m_tabela->setCurrentIndex(primeira);
}
