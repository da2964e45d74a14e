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

std::optional<SaveAnswer> askSaveFile(QWidget* owner, const QString& title,
                                      const SaveQuestion& question)
{
    if (saveAnswerer())
        return saveAnswerer()(question);
    QString filter = question.selectedFilter;
    const QString chosen = QFileDialog::getSaveFileName(
        owner, title, question.suggested, question.filters.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return SaveAnswer{chosen, filter};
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
