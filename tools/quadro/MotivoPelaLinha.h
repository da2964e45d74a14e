#pragma once

#include <QStyledItemDelegate>

class QTableView;

// Draws the board's cells with their grid, and the reason of a file that
// holds no record across the row's empty cells (its date, client, service...,
// which such a file has none of), where the eye reads a row: the reason's
// own column is far to the right and would not show it whole in a window of
// the usual size. A file longer than a record has the bytes after it by its
// name. The cells keep their texts; only the drawing adds to them.
class MotivoPelaLinha : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The table must not draw a grid of its own: one drawn over the reason
    // would cross it.
    explicit MotivoPelaLinha(QTableView* tabela);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The file's name as drawn, with the bytes after its record.
    static QString comBytesAMais(const QString& arquivo, qint64 aMais);

private:
    // The first and last place in the header of the row's first run of
    // empty cells, or nothing when the row has no reason to draw there.
    std::pair<int, int> trechoVazio(const QModelIndex& index) const;

    QTableView* m_tabela;
};
