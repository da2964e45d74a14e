#include "tools/common/Busca.h"

#include "tools/common/AccentFolding.h"
#include "tools/common/Trabalho.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The digits of a word typed as a telephone or part of one ("98765-4321",
// "(21)"), or nothing for a word with letters.
QString digitosDaPalavra(const QString& palavra)
{
    QString digitos;
    for (const QChar c : palavra) {
        if (c.isDigit())
            digitos.append(c);
        else if (!QStringView(u"()-.+/").contains(c))
            return {};
    }
    return digitos;
}

QString soDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c.isDigit())
            digitos.append(c);
    }
    return digitos;
}

} // namespace

Busca::Busca(const QString& texto)
{
    for (const QString& palavra : foldAccentsAndCase(texto).split(
             QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        m_palavras.append(Palavra{palavra.toUtf8(), digitosDaPalavra(palavra)});
}

bool Busca::operator==(const Busca& outra) const
{
    return std::equal(m_palavras.begin(), m_palavras.end(), outra.m_palavras.begin(),
                      outra.m_palavras.end(),
                      [](const Palavra& a, const Palavra& b) { return a.texto == b.texto; });
}

bool Busca::acha(const Trabalho& trabalho) const
{
    return std::all_of(m_palavras.begin(), m_palavras.end(), [&](const Palavra& palavra) {
        return trabalho.busca().contains(palavra.texto) ||
               (!palavra.digitos.isEmpty() &&
                soDigitos(trabalho.telefone()).contains(palavra.digitos));
    });
}

bool Busca::achaEm(const QString& texto) const
{
    const QByteArray dobrado = foldAccentsAndCase(texto).toUtf8();
    return std::any_of(m_palavras.begin(), m_palavras.end(), [&](const Palavra& palavra) {
        return dobrado.contains(palavra.texto) ||
               (!palavra.digitos.isEmpty() && soDigitos(texto).contains(palavra.digitos));
    });
}
