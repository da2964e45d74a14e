#include "tools/quadro/CsvExport.h"

#include "tools/common/CsvWriter.h"
#include "tools/common/Output.h"

#include <QAbstractItemModel>
#include <QSaveFile>

QString exportCsv(const QAbstractItemModel& linhas, const QString& arquivo)
{
    QSaveFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly))
        return destino.errorString();
    {
        Output saida(destino);
        // The table is made to be opened in a spreadsheet: formulas stay text.
        CsvWriter csv(saida, true);
        const int colunas = linhas.columnCount();
        for (int c = 0; c < colunas; ++c)
            csv.field(linhas.headerData(c, Qt::Horizontal).toString());
        csv.endRow();
        for (int r = 0; r < linhas.rowCount(); ++r) {
            for (int c = 0; c < colunas; ++c)
                csv.field(linhas.index(r, c).data().toString());
            csv.endRow();
        }
        if (!saida.flush()) {
            destino.cancelWriting();
            return saida.reason();
        }
    }
    if (!destino.commit())
        return destino.errorString();
    return {};
}
