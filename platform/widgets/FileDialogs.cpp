#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace {

TFileDialog::Answerer& answerer()
{
    static TFileDialog::Answerer current;
    return current;
}

} // namespace

QStringList nameFiltersOf(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' ')));
    }
    return filters;
}

void TFileDialog::setAnswerer(Answerer answer)
{
    answerer() = std::move(answer);
}

TFileDialog::TFileDialog(Kind kind, QWidget* owner) : QObject(owner), m_kind(kind), m_owner(owner)
{
}

bool TFileDialog::Execute()
{
    std::optional<QString> chosen;
    if (answerer()) {
        chosen = answerer()(m_kind, FileName);
    } else {
        QFileDialog dialog(m_owner);
        dialog.setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen
                                                  : QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The old dialogs never asked before overwriting, and opening a new name creates it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // The descriptions already name their masks; Qt would show them twice.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        const QStringList filters = nameFiltersOf(Filter);
        dialog.setNameFilters(filters);
        if (!filters.isEmpty())
            dialog.selectNameFilter(filters.first());
        if (!FileName.isEmpty())
            dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!chosen)
        return false;
    FileName = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    return true;
}
