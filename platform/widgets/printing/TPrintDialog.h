#pragma once

#include "platform/runtime/TestHook.h"

#include <QFlags>
#include <QObject>

class QPrintDialog;
class QWidget;

enum TPrintDialogOption {
    poPrintToFile = 0x1,        // offers printing into a file
    poPageNums = 0x2,           // offers a range of pages
    poSelection = 0x4,          // offers printing the selection only
    poDisablePrintToFile = 0x8, // takes the print-to-file choice away again
};
Q_DECLARE_FLAGS(TPrintDialogOptions, TPrintDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPrintDialogOptions)

// The print dialog on the application's printer (Printer()): what the user
// picks there (printer, its settings, copies, print to file) becomes the
// printer's own setting when the dialog is confirmed, and is where the
// dialog starts next time; a cancelled dialog changes nothing. Options take
// effect at the next Execute.
class TPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TPrintDialog(QWidget* owner);

    // Shows the dialog modally; true when the user confirms it.
    bool Execute();

    TPrintDialogOptions Options;

    // Tests answer the dialog instead of a person: while an answerer is set,
    // Execute() builds the dialog with its options, hands it to the answerer
    // without showing it and returns the answerer's answer. The answerer
    // finds dialog.printer() as it was before the dialog and may change it as
    // a person's choices would.
    static inline TestHook<bool(QPrintDialog& dialog)> answerer;

    // A print dialog a window built on a printer of its own (the job board's
    // list): shown modally, or handed to the answerer as it is, unshown;
    // true when it is confirmed.
    static bool confirm(QPrintDialog& dialog);

private:
    QWidget* m_owner;
};
