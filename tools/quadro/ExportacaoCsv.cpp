#include "tools/quadro/ExportacaoCsv.h"

#include "tools/dgr/EscritorCsv.h"
#include "tools/dgr/Saida.h"

#include <QAbstractItemModel>
#include <QSaveFile>

QString exportarCsv(const QAbstractItemModel& linhas, const QString& arquivo)
{
    QSaveFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly))
        return destino.errorString();
    {
        Saida saida(destino);
        // The table is made to be opened in a spreadsheet: formulas stay text.
        EscritorCsv csv(saida, true);
        const int colunas = linhas.columnCount();
        for (int c = 0; c < colunas; ++c)
            csv.campo(linhas.headerData(c, Qt::Horizontal).toString());
        csv.fimDaLinha();
        for (int r = 0; r < linhas.rowCount(); ++r) {
            for (int c = 0; c < colunas; ++c)
                csv.campo(linhas.index(r, c).data().toString());
            csv.fimDaLinha();
        }
        if (!saida.descarregar()) {
            destino.cancelWriting();
            return saida.motivo();
        }
    }
    if (!destino.commit())
        return destino.errorString();
    return {};
}
