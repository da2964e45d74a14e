#pragma once

#include <QIdentityProxyModel>
#include <QList>

// The columns of the board the person chose to see, over the filter's rows
// one for one and in the filter's order. A hidden column is left out of the
// model the table shows rather than only hidden by its header: a screen
// reader reads the table's model, and would read out every column of it.
// Rows pass through as they are, so that a large folder's rows arriving in
// their sorted places cost nothing more here; sorting is the filter's, asked
// for by the column's place among those shown.
class ColunasMostradas : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit ColunasMostradas(QAbstractItemModel* filtro, QObject* parent = nullptr);

    // Columns are named by the board's model (ModeloTrabalhos::Coluna).
    void mostrar(int coluna, bool mostrar);
    bool mostrada(int coluna) const { return !m_ocultas.contains(coluna); }
    // The shown column's place in this model, or -1 while it is hidden.
    int lugarDe(int coluna) const;
    // The board's column at this place.
    int colunaEm(int lugar) const;
    int quantasMostradas() const { return columnCount(); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // A change in the filter's cells, told in the places of the shown columns.
    void celulasMudaram(const QModelIndex& de, const QModelIndex& ate, const QList<int>& papeis);

    QList<int> m_ocultas;
};
