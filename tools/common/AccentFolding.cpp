#include "tools/dgr/SemAcentos.h"

QString semAcentosNemCaixa(const QString& texto)
{
    const QString decomposto = texto.normalized(QString::NormalizationForm_KD);
    QString base;
    base.reserve(decomposto.size());
    for (const QChar c : decomposto) {
        if (c.category() != QChar::Mark_NonSpacing)
            base.append(c);
    }
    return base.toCaseFolded();
}
