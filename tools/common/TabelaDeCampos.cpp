#include "tools/common/TabelaDeCampos.h"

QStringList cabecalhoDaTabelaDeCampos()
{
    QStringList nomes{QStringLiteral("file")};
    for (const DescricaoSlot& slot : kSlots)
        nomes.append(QString::fromLatin1(slot.nome));
    return nomes;
}

QStringList linhaDaTabelaDeCampos(const QString& arquivo, const LeituraDgr& leitura)
{
    QStringList textos{arquivo};
    const bool vazio = leitura.estado == LeituraDgr::Estado::Vazio;
    for (int i = 0; i < kNumeroSlots; ++i)
        textos.append(vazio ? QString() : textoDoSlot(leitura.registro, i));
    return textos;
}
