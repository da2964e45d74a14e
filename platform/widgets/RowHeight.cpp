#include "platform/widgets/RowHeight.h"

#include <QComboBox>

FixedRowHeight::FixedRowHeight(QAbstractItemDelegate* painter, int pixels, QObject* parent)
    : QAbstractItemDelegate(parent), m_painter(painter), m_pixels(pixels)
{
    m_painter->setParent(this);
}

void FixedRowHeight::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    m_painter->paint(painter, option, index);
}

QSize FixedRowHeight::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {m_painter->sizeHint(option, index).width(), m_pixels};
}

void setRowHeight(QComboBox* box, int pixels)
{
    box->setItemDelegate(new FixedRowHeight(box->itemDelegate(), pixels, box));
}
