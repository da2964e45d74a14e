#include "tools/quadro/FiltroTrabalhos.h"

#include "tools/common/AccentFolding.h"
#include "tools/common/FoldedOrder.h"
#include "tools/common/Trabalho.h"
#include "tools/quadro/ModeloTrabalhos.h"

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

// The order of two files by their names as a person reads them. A name of
// plain ASCII (most of a shop's) reads as its own bytes: it is compared
// without building its text, which a sort of thousands of rows with the same
// date would otherwise build over and over.
int compararArquivos(const Trabalho& a, const Trabalho& b)
{
    constexpr qsizetype kCurto = 128;
    const auto simples = [](const QByteArray& nome) {
        return nome.size() <= kCurto &&
               std::all_of(nome.begin(), nome.end(), [](char c) { return uchar(c) < 0x80; });
    };
    const QByteArray& x = a.nomeNativo();
    const QByteArray& y = b.nomeNativo();
    if (!simples(x) || !simples(y))
        return compareFolded(a.arquivo(), b.arquivo());
    char16_t textoX[kCurto];
    char16_t textoY[kCurto];
    std::copy(x.begin(), x.end(), textoX);
    std::copy(y.begin(), y.end(), textoY);
    return compareFolded(QStringView(textoX, x.size()), QStringView(textoY, y.size()));
}

} // namespace

FiltroTrabalhos::FiltroTrabalhos(ModeloTrabalhos* modelo, QObject* parent)
    : QSortFilterProxyModel(parent), m_modelo(modelo)
{
    setSourceModel(modelo);
}

void FiltroTrabalhos::definirBusca(const QString& texto)
{
    QList<Palavra> palavras;
    for (const QString& palavra : foldAccentsAndCase(texto).split(
             QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        palavras.append(Palavra{palavra.toUtf8(), digitosDaPalavra(palavra)});
    const auto mesma = [](const Palavra& a, const Palavra& b) { return a.texto == b.texto; };
    if (std::equal(palavras.begin(), palavras.end(), m_palavras.begin(), m_palavras.end(), mesma))
        return;
    m_palavras = std::move(palavras);
    invalidateFilter();
}

void FiltroTrabalhos::definirSoProblemas(bool soProblemas)
{
    if (soProblemas == m_soProblemas)
        return;
    m_soProblemas = soProblemas;
    invalidateFilter();
}

bool FiltroTrabalhos::achada(const Palavra& palavra, const Trabalho& t) const
{
    if (t.busca().contains(palavra.texto))
        return true;
    return !palavra.digitos.isEmpty() && soDigitos(t.telefone()).contains(palavra.digitos);
}

void FiltroTrabalhos::definirSoProximos(bool soProximos)
{
    if (soProximos == m_soProximos)
        return;
    m_soProximos = soProximos;
    invalidateFilter();
}

void FiltroTrabalhos::definirHoje(const QDate& hoje)
{
    if (hoje == m_modelo->hoje())
        return;
    m_modelo->definirHoje(hoje);
    if (m_soProximos)
        invalidateFilter();
}

const Trabalho& FiltroTrabalhos::trabalho(const QModelIndex& visivel) const
{
    return m_modelo->trabalho(mapToSource(visivel).row());
}

bool FiltroTrabalhos::filterAcceptsRow(int linha, const QModelIndex&) const
{
    const Trabalho& t = m_modelo->trabalho(linha);
    // A file in trouble stays in sight with the coming jobs.
    if (m_soProximos && !t.temProblema() && !t.proximo(m_modelo->hoje()))
        return false;
    if (m_soProblemas && !t.temProblema())
        return false;
    return std::all_of(m_palavras.begin(), m_palavras.end(),
                       [&](const Palavra& palavra) { return achada(palavra, t); });
}

bool FiltroTrabalhos::lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const
{
    const Trabalho& a = m_modelo->trabalho(esquerda.row());
    const Trabalho& b = m_modelo->trabalho(direita.row());
    // A descending sort asks the same question the other way round, so a
    // group that stays last answers "less" only then.
    const bool descendente = sortOrder() == Qt::DescendingOrder;
    if (a.temProblema() != b.temProblema())
        return descendente ? a.temProblema() : b.temProblema();

    const int coluna = esquerda.column();
    if (coluna == ModeloTrabalhos::Data) {
        if (a.dataLida().has_value() != b.dataLida().has_value())
            return descendente ? !a.dataLida() : !b.dataLida();
        if (a.dataLida()) {
            if (const auto c = compararPorData(a, b); std::is_neq(c))
                return std::is_lt(c);
        }
        if (!a.dataLida()) {
            if (const int c = compareFolded(a.data(), b.data()))
                return c < 0;
        }
    } else if (const int c = compareFolded(ModeloTrabalhos::texto(a, coluna),
                                           ModeloTrabalhos::texto(b, coluna))) {
        return c < 0;
    }
    // Equal cells keep one fixed order, by file.
    if (const int c = compararArquivos(a, b))
        return c < 0;
    return a.nomeNativo() < b.nomeNativo();
}
