#include "tools/dgr/TextoVisivel.h"

#include "platform/runtime/NativeNames.h"
#include "platform/runtime/Windows1252.h"

namespace {

constexpr char16_t kPrimeiroByteDeFora = 0xDC80;
constexpr char16_t kUltimoByteDeFora = 0xDCFF;

} // namespace

QString textoVisivel(const QString& texto)
{
    QString visivel = texto;
    for (QChar& c : visivel) {
        char16_t u = c.unicode();
        if (u >= kPrimeiroByteDeFora && u <= kUltimoByteDeFora)
            u = Windows1252::decodeByte(static_cast<unsigned char>(u - 0xDC00)).unicode();
        if (u < 0x20)
            u = char16_t(0x2400 + u); // the control pictures block
        else if (u == 0x7F)
            u = char16_t(0x2421);
        else if (u >= 0x80 && u < 0xA0)
            u = QChar::ReplacementCharacter;
        c = QChar(u);
    }
    return visivel;
}

QString nomeVisivel(const QString& nome)
{
    return textoVisivel(NativeNames::readable(nome));
}
