#include "tools/quadro/JanelaQuadro.h"

#include "platform/runtime/NativeNames.h"
#include "platform/widgets/printing/TPrintDialog.h"
#include "tools/quadro/ListPrinting.h"
#include "tools/quadro/TabelaTrabalhos.h"

#include <QPrintDialog>
#include <QPrinter>

// The visible jobs printed as a list, as the table shows them.

void JanelaQuadro::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(titulo());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir o quadro"));
    if (!TPrintDialog::confirm(dialogo))
        return;
    const QString titulo = QStringLiteral("Quadro de Trabalhos - %1 - %2")
                               .arg(NativeNames::readable(m_pasta),
                                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // A file with a problem, or longer than a record, is printed with its
    // reason, also when the column is hidden on the screen.
    QList<int> colunas = m_tabela->visibleColumns();
    bool algumProblema = false;
    for (int r = 0; r < m_filtro.rowCount() && !algumProblema; ++r)
        algumProblema = !m_filtro.index(r, ModeloTrabalhos::Problema).data().toString().isEmpty();
    if (algumProblema && !colunas.contains(ModeloTrabalhos::Problema))
        colunas.append(ModeloTrabalhos::Problema);
    if (!printList(impressora, m_filtro, colunas, titulo))
        avisar(QStringLiteral("Não foi possível imprimir: a impressora não começou a página."));
}
