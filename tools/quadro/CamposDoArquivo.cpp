#include "tools/quadro/CamposDoArquivo.h"

#include "tools/common/LeituraDgr.h"

namespace {

QStringList lerCampos(const QByteArray& caminho)
{
    QStringList textos;
    textos.reserve(kNumeroSlots);
    try {
        const LeituraDgr leitura = lerDgr(caminho.constData());
        if (leitura.estado == LeituraDgr::Estado::Registro) {
            for (int i = 0; i < kNumeroSlots; ++i)
                textos.append(textoDoSlot(leitura.registro, i));
            return textos;
        }
    } catch (const ReadFailure&) {
        // The row says why in its own column.
    }
    for (int i = 0; i < kNumeroSlots; ++i)
        textos.append(QString());
    return textos;
}

} // namespace

const QStringList& CamposDoArquivo::de(const Trabalho& trabalho) const
{
    auto lidos = m_lidos.find(trabalho.caminho);
    if (lidos == m_lidos.end() || lidos->identidade != trabalho.identidade)
        lidos = m_lidos.insert(trabalho.caminho,
                               Lidos{trabalho.identidade, lerCampos(trabalho.caminho)});
    return lidos->textos;
}
