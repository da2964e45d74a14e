#include "Json.h"

namespace Json {

QByteArray texto(const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    QByteArray saida;
    saida.reserve(utf8.size() + 2);
    saida.append('"');
    for (const char c : utf8) {
        switch (c) {
        case '"':
            saida.append("\\\"");
            break;
        case '\\':
            saida.append("\\\\");
            break;
        case '\n':
            saida.append("\\n");
            break;
        case '\r':
            saida.append("\\r");
            break;
        case '\t':
            saida.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                saida.append("\\u00");
                saida.append("0123456789abcdef"[(c >> 4) & 0xF]);
                saida.append("0123456789abcdef"[c & 0xF]);
            } else {
                saida.append(c);
            }
        }
    }
    saida.append('"');
    return saida;
}

} // namespace Json
