#pragma once

#include <QString>

#include <functional>
#include <optional>

class QPrintDialog;
class QWidget;

// The board's two questions to a person: where to write the exported table,
// and whether to print on the printer (or into the PDF file) chosen in the
// print dialog. Tests answer them instead of a person through the answerers;
// with none set, the real dialogs show.
namespace BoardDialogs {

// Gets the name the save dialog would show pre-filled; a path confirms,
// std::nullopt cancels.
using SaveAnswerer = std::function<std::optional<QString>(const QString& suggested)>;
void setSaveAnswerer(SaveAnswerer answerer);

// The file the table goes to, or std::nullopt when the person cancels.
std::optional<QString> askSaveFile(QWidget* owner, const QString& title, const QString& suggested,
                                   const QString& filter);

// Gets the dialog, built on its printer and not shown, and may change the
// printer as a person's choices in it would; true confirms.
using PrintAnswerer = std::function<bool(QPrintDialog& dialog)>;
void setPrintAnswerer(PrintAnswerer answerer);

// True when the person confirms the print dialog.
bool confirmPrint(QPrintDialog& dialog);

} // namespace BoardDialogs
