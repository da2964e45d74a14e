#include "platform/widgets/shell/KeysBack.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int execGivingKeysBack(QDialog& dialog)
{
    const QPointer<QWidget> before = QApplication::activeWindow();
    const int result = dialog.exec();
    dialog.hide();
    if (before && before->isVisible())
        before->activateWindow();
    return result;
}
