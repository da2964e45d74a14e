#pragma once

#include "tools/quadro/ShownColumns.h"

#include <QElapsedTimer>
#include <QList>
#include <QTableView>

class QLabel;

// The board's table of the filter's rows, in the columns the person chose:
// whole rows, moved through by row with the arrows and left with Tab rather
// than walked cell by cell; letters typed in it go to the next client whose
// name starts with them. A line of text over the empty table says why it is
// empty. Columns are named as the board's model names them.
class TabelaTrabalhos : public QTableView {
    Q_OBJECT

public:
    TabelaTrabalhos(QAbstractItemModel* filtro, QWidget* parent = nullptr);

    ShownColumns& columns() { return m_columns; }
    const ShownColumns& columns() const { return m_columns; }
    // The table's cell of the filter's row in the board's column (its first
    // shown column while that one is hidden), and the other way round.
    QModelIndex cell(int linha, int coluna) const;
    QModelIndex toFilter(const QModelIndex& daTabela) const;

    void keyboardSearch(const QString& search) override;

    // The text shown over the table while it has no rows; empty shows none.
    void definirAviso(const QString& texto);

    // Widens the column, if need be, until the text fits in it whole, in
    // bold or not as the cell draws it.
    void widenToFit(int coluna, const QString& texto, bool negrito = false);

    // The model's columns the person sees, left to right as the header
    // shows them.
    QList<int> visibleColumns() const;
    // The selected rows, top to bottom, as tab-separated lines under a line
    // of the visible columns' headers, ready to paste in a spreadsheet.
    QString selectionAsText() const;

signals:
    // The person chose a row: with the mouse, the keys that move through
    // the rows, or a name typed.
    void rowChosen();

protected:
    // Home and End go to the first and last row: the rows are the list's
    // items, and a cell's column is never shown apart from its row.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A screen reader is told the current cell has the focus only while the
    // table has it; the row that follows a search or a switch is current
    // while the keys stay in the search box or on the switch.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // And the current cell is told when the table gets the focus.
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void posicionarAviso();
    void tellCurrentCell();

    ShownColumns m_columns;
    QLabel* m_aviso;
    QString m_procura;
    QElapsedTimer m_digitado;
};
