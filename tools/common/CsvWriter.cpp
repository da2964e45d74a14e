#include "tools/dgr/EscritorCsv.h"

#include "tools/dgr/Saida.h"

namespace {

bool precisaDeAspas(QByteArrayView utf8)
{
    for (const char c : utf8) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    }
    return false;
}

// A phone number or a plain number as a shop types it: "+55 (21) 9999-0000",
// "-3", "(21) 2222.3333". Without letters a formula can name no function,
// cell or other program, so at worst a spreadsheet does sums with it; the
// apostrophe would show in every such cell and spoil the number instead.
bool formaDeNumero(QByteArrayView utf8)
{
    bool algarismo = false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c >= '0' && c <= '9')
            algarismo = true;
        else if (!(c == ' ' || c == '(' || c == ')' || c == '.' || c == '-' ||
                   (c == '+' && i == 0)))
            return false;
    }
    return algarismo;
}

} // namespace

bool EscritorCsv::pareceFormula(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return false;
    switch (utf8.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return !formaDeNumero(utf8);
    default:
        return false;
    }
}

void EscritorCsv::campo(QByteArrayView utf8)
{
    if (!m_inicioDaLinha)
        m_saida.acrescentar(',');
    m_inicioDaLinha = false;
    const bool apostrofo = m_proteger && pareceFormula(utf8);
    if (!precisaDeAspas(utf8)) {
        if (apostrofo)
            m_saida.acrescentar('\'');
        m_saida.acrescentar(utf8);
        return;
    }
    m_saida.acrescentar('"');
    if (apostrofo)
        m_saida.acrescentar('\'');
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
