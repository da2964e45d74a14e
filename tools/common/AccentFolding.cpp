#include "tools/common/AccentFolding.h"

QString foldAccentsAndCase(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString base;
    base.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            base.append(c);
    }
    return base.toCaseFolded();
}
