#include "tools/quadro/FiltroTrabalhos.h"

#include "tools/common/FoldedOrder.h"
#include "tools/common/Trabalho.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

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

template <typename Mudanca> void FiltroTrabalhos::mudar(Mudanca mudanca)
{
    const bool antes = comPassados();
    mudanca();
    // A row already in place keeps it when only the filter is run again, so
    // an order that now tells past jobs apart needs a new sort.
    if (comPassados() != antes)
        invalidate();
    else
        invalidateFilter();
}

void FiltroTrabalhos::definirBusca(const QString& texto)
{
    Busca busca(texto);
    if (busca == m_busca)
        return;
    mudar([&] { m_busca = std::move(busca); });
}

void FiltroTrabalhos::definirSoProblemas(bool soProblemas)
{
    if (soProblemas == m_soProblemas)
        return;
    mudar([&] { m_soProblemas = soProblemas; });
}

bool FiltroTrabalhos::dosProximos(const Trabalho& t) const
{
    // A file in trouble stays in sight with the coming jobs, and so does a
    // job that has no date yet.
    return t.temProblema() || !t.dataLida() || t.proximo(m_modelo->hoje());
}

void FiltroTrabalhos::definirSoProximos(bool soProximos)
{
    if (soProximos == m_soProximos)
        return;
    mudar([&] { m_soProximos = soProximos; });
}

void FiltroTrabalhos::definirHoje(const QDate& hoje)
{
    if (hoje == m_modelo->hoje())
        return;
    m_modelo->definirHoje(hoje);
    if (!m_soProximos)
        return;
    // Yesterday's jobs move below the coming ones.
    if (comPassados())
        invalidate();
    else
        invalidateFilter();
}

const Trabalho& FiltroTrabalhos::trabalho(const QModelIndex& visivel) const
{
    return m_modelo->trabalho(mapToSource(visivel).row());
}

bool FiltroTrabalhos::achadoNoPassado(const QModelIndex& visivel) const
{
    return visivel.isValid() && doPassado(trabalho(visivel));
}

int FiltroTrabalhos::achadosNoPassado() const
{
    if (!comPassados())
        return 0;
    int passados = 0;
    for (int r = 0; r < rowCount(); ++r)
        passados += int(achadoNoPassado(index(r, 0)));
    return passados;
}

int FiltroTrabalhos::achadosEmTudo() const
{
    const QList<Trabalho>& trabalhos = m_modelo->trabalhos();
    return int(std::count_if(trabalhos.begin(), trabalhos.end(),
                             [this](const Trabalho& t) { return m_busca.acha(t); }));
}

QVariant FiltroTrabalhos::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
    case Qt::FontRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
    case ModeloTrabalhos::MarcaRole:
        break;
    default:
        return QSortFilterProxyModel::data(index, role);
    }
    if (!achadoNoPassado(index))
        return QSortFilterProxyModel::data(index, role);
    // Grey and slanted, readable on light and dark themes alike, and said
    // in words where colour does not reach.
    const Trabalho& t = trabalho(index);
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(QColor(0x80, 0x80, 0x80));
    case Qt::FontRole: {
        QFont inclinada;
        inclinada.setItalic(true);
        return inclinada;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString dica = QSortFilterProxyModel::data(index, role).toString();
        const QString passado = QStringLiteral("Trabalho passado (%1), achado pela busca")
                                    .arg(t.dataLida()->toString(QStringLiteral("dd/MM/yyyy")));
        return dica.isEmpty() ? passado : passado + QLatin1Char('\n') + dica;
    }
    default:
        return int(ModeloTrabalhos::Marca::Passado);
    }
}

bool FiltroTrabalhos::filterAcceptsRow(int linha, const QModelIndex&) const
{
    const Trabalho& t = m_modelo->trabalho(linha);
    if (m_soProximos && !comPassados() && !dosProximos(t))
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
    // The coming jobs, then the past ones a search found, then the files in
    // trouble.
    const auto grupo = [this](const Trabalho& t) {
        return t.temProblema() ? 2 : (doPassado(t) ? 1 : 0);
    };
    if (const int ga = grupo(a), gb = grupo(b); ga != gb)
        return descendente ? ga > gb : ga < gb;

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
