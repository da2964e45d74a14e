#include "tools/quadro/ColunasMostradas.h"

ColunasMostradas::ColunasMostradas(QAbstractItemModel* filtro, QObject* parent)
    : QIdentityProxyModel(parent)
{
    setSourceModel(filtro);
    // The identity model would tell a change of hidden cells by places that
    // are not there; this tells it by the shown ones.
    disconnect(filtro, &QAbstractItemModel::dataChanged, this, nullptr);
    connect(filtro, &QAbstractItemModel::dataChanged, this, &ColunasMostradas::celulasMudaram);
}

void ColunasMostradas::mostrar(int coluna, bool mostrar)
{
    if (mostrar == mostrada(coluna))
        return;
    if (mostrar) {
        int lugar = 0;
        for (int c = 0; c < coluna; ++c)
            lugar += mostrada(c) ? 1 : 0;
        beginInsertColumns({}, lugar, lugar);
        m_ocultas.removeAll(coluna);
        endInsertColumns();
    } else {
        const int lugar = lugarDe(coluna);
        beginRemoveColumns({}, lugar, lugar);
        m_ocultas.append(coluna);
        endRemoveColumns();
    }
}

int ColunasMostradas::lugarDe(int coluna) const
{
    if (!mostrada(coluna))
        return -1;
    int lugar = 0;
    for (int c = 0; c < coluna; ++c)
        lugar += mostrada(c) ? 1 : 0;
    return lugar;
}

int ColunasMostradas::colunaEm(int lugar) const
{
    if (!sourceModel())
        return -1;
    for (int c = 0, visto = -1; c < sourceModel()->columnCount(); ++c) {
        if (mostrada(c) && ++visto == lugar)
            return c;
    }
    return -1;
}

int ColunasMostradas::columnCount(const QModelIndex& parent) const
{
    // Without the filter (it goes before the table when the window closes)
    // there is nothing to show.
    if (parent.isValid() || !sourceModel())
        return 0;
    return int(sourceModel()->columnCount() - m_ocultas.size());
}

QModelIndex ColunasMostradas::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ColunasMostradas::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    return sourceModel()->index(proxyIndex.row(), colunaEm(proxyIndex.column()));
}

QModelIndex ColunasMostradas::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int lugar = lugarDe(sourceIndex.column());
    return lugar < 0 ? QModelIndex() : createIndex(sourceIndex.row(), lugar);
}

QVariant ColunasMostradas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(colunaEm(section), orientation, role);
    return sourceModel()->headerData(section, orientation, role);
}

void ColunasMostradas::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(colunaEm(column), order);
}

void ColunasMostradas::celulasMudaram(const QModelIndex& de, const QModelIndex& ate,
                                      const QList<int>& papeis)
{
    int primeira = -1;
    int ultima = -1;
    for (int c = de.column(); c <= ate.column(); ++c) {
        if (const int lugar = lugarDe(c); lugar >= 0) {
            primeira = primeira < 0 ? lugar : primeira;
            ultima = lugar;
        }
    }
    if (primeira >= 0)
        emit dataChanged(index(de.row(), primeira), index(ate.row(), ultima), papeis);
}
