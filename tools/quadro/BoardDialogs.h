#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrintDialog;
class QWidget;

// The board's two questions to a person: where to write the exported table,
// and whether to print on the printer (or into the PDF file) chosen in the
// print dialog. Tests answer them instead of a person through the answerers;
// with none set, the real dialogs show.
namespace BoardDialogs {

// What the save dialog offers: the name it shows pre-filled and the kinds of
// file, the one chosen at first among them.
struct SaveQuestion {
    QString suggested;
    QStringList filters;
    QString selectedFilter;
};
// The name the person confirmed and the kind of file chosen with it.
struct SaveAnswer {
    QString path;
    QString filter;
};

// std::nullopt cancels.
using SaveAnswerer = std::function<std::optional<SaveAnswer>(const SaveQuestion& question)>;
void setSaveAnswerer(SaveAnswerer answerer);

// The file the table goes to, or std::nullopt when the person cancels.
std::optional<SaveAnswer> askSaveFile(QWidget* owner, const QString& title,
                                      const SaveQuestion& question);

// Gets the dialog, built on its printer and not shown, and may change the
// printer as a person's choices in it would; true confirms.
using PrintAnswerer = std::function<bool(QPrintDialog& dialog)>;
void setPrintAnswerer(PrintAnswerer answerer);

// True when the person confirms the print dialog.
bool confirmPrint(QPrintDialog& dialog);

} // namespace BoardDialogs
