#include "tools/quadro/BoardDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>

namespace BoardDialogs {

namespace {

SaveAnswerer& saveAnswerer()
{
    static SaveAnswerer current;
    return current;
}

PrintAnswerer& printAnswerer()
{
    static PrintAnswerer current;
    return current;
}

} // namespace

void setSaveAnswerer(SaveAnswerer answerer)
{
    saveAnswerer() = std::move(answerer);
}

std::optional<QString> askSaveFile(QWidget* owner, const QString& title, const QString& suggested,
                                   const QString& filter)
{
    if (saveAnswerer())
        return saveAnswerer()(suggested);
    const QString chosen = QFileDialog::getSaveFileName(owner, title, suggested, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void setPrintAnswerer(PrintAnswerer answerer)
{
    printAnswerer() = std::move(answerer);
}

bool confirmPrint(QPrintDialog& dialog)
{
    if (printAnswerer())
        return printAnswerer()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace BoardDialogs
