#pragma once

#include <QAbstractItemDelegate>

class QComboBox;

// The lists of the old desktop draw their rows a fixed number of pixels high,
// whatever the line spacing of their font. This delegate paints as the one it
// replaces, which it keeps, and only fixes the height of a row.
class FixedRowHeight : public QAbstractItemDelegate {
public:
    FixedRowHeight(QAbstractItemDelegate* painter, int pixels, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemDelegate* m_painter;
    int m_pixels;
};

// The rows of the box's drop-down list become that many pixels high.
void setRowHeight(QComboBox* box, int pixels);
