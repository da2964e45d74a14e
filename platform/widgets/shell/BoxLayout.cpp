#include "platform/widgets/shell/BoxLayout.h"

#include "platform/widgets/shell/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* boxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

std::unique_ptr<QDialog> newBox(QWidget* owner, const QString& name, const QString& caption)
{
    auto box = std::make_unique<QDialog>(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint);
    box->setObjectName(name);
    box->setWindowTitle(caption);
    return box;
}

void layOutBox(QDialog& box, QLabel* text, const QList<QPushButton*>& buttons,
               const QScreen* screen)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch();

    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(text);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.adjustSize();
    centerOnScreen(&box, screen);
}
