#pragma once

#include <QStyledItemDelegate>

// Rows of the disk browser's lists: 16 pixels high whatever the font, as the
// lists were laid out, and indented by the row's depth where the model gives
// one under kLevelRole (the directory list reads as a path down a tree).
class ListRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kLevelRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index);
};
