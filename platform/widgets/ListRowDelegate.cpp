#include "platform/widgets/ListRowDelegate.h"

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem indented = option;
    indented.rect.setLeft(option.rect.left() + indent(option, index));
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width() + indent(option, index), kRowHeight};
}

int ListRowDelegate::indent(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return index.data(kLevelRole).toInt() * option.fontMetrics.height();
}
