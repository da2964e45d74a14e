#include "tools/quadro/FiltroTrabalhos.h"

#include "tools/common/FoldedOrder.h"
#include "tools/quadro/ModeloTrabalhos.h"

FiltroTrabalhos::FiltroTrabalhos(ModeloTrabalhos* modelo, QObject* parent)
    : QSortFilterProxyModel(parent), m_modelo(modelo)
{
    setSourceModel(modelo);
}

void FiltroTrabalhos::definirBusca(const QString& texto)
{
    Busca busca(texto);
    if (busca == m_busca)
        return;
    m_busca = std::move(busca);
    invalidateFilter();
}

void FiltroTrabalhos::definirSoProblemas(bool soProblemas)
{
    if (soProblemas == m_soProblemas)
        return;
    m_soProblemas = soProblemas;
    invalidateFilter();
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
    return m_busca.acha(t);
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
    if (const int c = compareFolded(a.arquivo(), b.arquivo()))
        return c < 0;
    return a.nomeNativo() < b.nomeNativo();
}
