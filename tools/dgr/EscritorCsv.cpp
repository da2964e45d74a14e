#include "EscritorCsv.h"

#include "Saida.h"

namespace {

bool precisaDeAspas(QByteArrayView utf8)
{
    for (const char c : utf8) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    }
    return false;
}

} // namespace

void EscritorCsv::campo(QByteArrayView utf8)
{
    if (!m_inicioDaLinha)
        m_saida.acrescentar(',');
    m_inicioDaLinha = false;
    if (!precisaDeAspas(utf8)) {
        m_saida.acrescentar(utf8);
        return;
    }
    m_saida.acrescentar('"');
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '"') {
            m_saida.acrescentar(utf8.sliced(inicio, i + 1 - inicio));
            m_saida.acrescentar('"');
            inicio = i + 1;
        }
    }
    m_saida.acrescentar(utf8.sliced(inicio));
    m_saida.acrescentar('"');
}

void EscritorCsv::fimDaLinha()
{
    m_saida.acrescentar(QByteArrayView("\r\n"));
    m_inicioDaLinha = true;
}
