#include "data/RegistroCliente.h"

#include "platform/runtime/Windows1252.h"

#include <cstring>

namespace {

const unsigned char* slotBytes(const TRegistroCliente& registro, int indice)
{
    return reinterpret_cast<const unsigned char*>(&registro) + kSlots[indice].deslocamento;
}

unsigned char* slotBytes(TRegistroCliente& registro, int indice)
{
    return reinterpret_cast<unsigned char*>(&registro) + kSlots[indice].deslocamento;
}

// Characters of a text, counting a surrogate pair as one.
qsizetype prefixOfCharacters(const QString& texto, int count)
{
    qsizetype units = 0;
    for (int taken = 0; taken < count && units < texto.size(); ++taken) {
        if (texto[units].isHighSurrogate() && units + 1 < texto.size() &&
            texto[units + 1].isLowSurrogate())
            units += 2;
        else
            units += 1;
    }
    return units;
}

} // namespace

QString textoDoSlot(const TRegistroCliente& registro, int indice)
{
    const unsigned char* slot = slotBytes(registro, indice);
    const int largura = kSlots[indice].largura;
    const int comprimento = slot[0] < largura ? slot[0] : largura;
    const char* chars = reinterpret_cast<const char*>(slot + 1);
    const void* zero = std::memchr(chars, 0, comprimento);
    const qsizetype usados = zero ? static_cast<const char*>(zero) - chars : comprimento;
    return Windows1252::decode(chars, usados);
}

void gravarTextoNoSlot(TRegistroCliente& registro, int indice, const QString& texto)
{
    const int largura = kSlots[indice].largura;
    const QByteArray bytes = Windows1252::encode(texto.left(prefixOfCharacters(texto, largura)));
    unsigned char* slot = slotBytes(registro, indice);
    slot[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(slot + 1, bytes.constData(), bytes.size());
}
