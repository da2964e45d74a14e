#include "tools/dgr/Table.h"

QStringList alignColumns(const QList<QStringList>& linhas)
{
    QList<qsizetype> larguras;
    for (const QStringList& linha : linhas) {
        for (qsizetype c = 0; c < linha.size(); ++c) {
            if (c >= larguras.size())
                larguras.append(0);
            larguras[c] = qMax(larguras[c], linha[c].size());
        }
    }
    QStringList resultado;
    for (const QStringList& linha : linhas) {
        QString texto;
        for (qsizetype c = 0; c < linha.size(); ++c) {
            if (c > 0)
                texto += QStringLiteral("  ");
            texto += c + 1 < linha.size() ? linha[c].leftJustified(larguras[c]) : linha[c];
        }
        resultado.append(texto);
    }
    return resultado;
}
