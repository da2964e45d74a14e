#include "tools/dgr/Json.h"

namespace Json {

QByteArray texto(const QString& texto)
{
    // Besides what JSON requires, DEL and the C1 controls are written as
    // escapes too: a terminal would act on them when the output is read there.
    QString escapado;
    escapado.reserve(texto.size() + 2);
    escapado.append(QLatin1Char('"'));
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            escapado.append(QLatin1String("\\\""));
            break;
        case u'\\':
            escapado.append(QLatin1String("\\\\"));
            break;
        case u'\n':
            escapado.append(QLatin1String("\\n"));
            break;
        case u'\r':
            escapado.append(QLatin1String("\\r"));
            break;
        case u'\t':
            escapado.append(QLatin1String("\\t"));
            break;
        default:
            if (u < 0x20 || (u >= 0x7F && u < 0xA0))
                escapado.append(QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')));
            else
                escapado.append(c);
        }
    }
    escapado.append(QLatin1Char('"'));
    return escapado.toUtf8();
}

} // namespace Json
