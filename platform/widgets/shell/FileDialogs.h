#pragma once

#include "platform/runtime/TestHook.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The file-open and file-save dialogs as the document commands use them: a
// filter of "description|mask" pairs with the first pair chosen, the name box
// pre-filled with FileName, no title, extension or folder of their own, no
// question before overwriting, and no state kept from one run to the next.
// Confirming stores the full path in FileName. A name that the dialog cannot
// show (bytes that are not UTF-8) and that the user confirms in its lossy
// form raises EInOutError rather than naming another file; "*.*" lists every
// file, also one without an extension.
class TFileDialog : public QObject {
public:
    enum class Kind { Open, Save };

    // Tests answer the dialogs instead of a person: while an answerer is set,
    // Execute asks it (with the kind and the pre-filled name) instead of
    // showing a dialog; a path confirms, std::nullopt cancels.
    static inline TestHook<std::optional<QString>(Kind kind, const QString& fileName)> answerer;

    // The owner window is the dialog's parent while it shows, and owns it.
    TFileDialog(Kind kind, QWidget* owner);

    QString Filter;
    QString FileName;

    bool Execute();

private:
    std::optional<QString> ask() const;

    Kind m_kind;
    QWidget* m_owner;
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(QWidget* owner) : TFileDialog(Kind::Open, owner) {}
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QWidget* owner) : TFileDialog(Kind::Save, owner) {}
};

// "Arquivos de Dados (*.DGR)|*.DGR|..." as Qt name filters. Qt's dialog
// matches them in any letter case ("*.DGR" also lists "cliente.dgr"); a
// mask ending in ".*" also takes names without an extension, as the disk
// browser's do.
QStringList nameFiltersOf(const QString& filter);

// The dialogs of a window of the newer kind (the job board): titled, with
// Qt's own name filters, starting where they are told, and kept by Qt the
// way its dialogs keep themselves. The old program's dialogs above keep
// their own rules.
namespace FileChooser {

enum class Kind { Folder, Save };

struct Question {
    Kind kind = Kind::Save;
    QString title;
    // The folder shown first, or the file name offered in it.
    QString suggested;
    // The kinds of file a save offers ("CSV (*.csv)"), and the one chosen at first.
    QStringList filters;
    QString selectedFilter;
};

// The folder or file the person confirmed, and the kind of file chosen with it.
struct Answer {
    QString path;
    QString filter;
};

// Tests answer the dialogs instead of a person: while an answerer is set,
// the dialogs ask it instead of showing; std::nullopt cancels.
inline TestHook<std::optional<Answer>(const Question& question)> answerer;

// A folder, or std::nullopt when the person cancels.
std::optional<QString> folder(QWidget* owner, const QString& title, const QString& start);

// A name to write to, with the kind of file chosen; std::nullopt cancels.
// Qt's dialog asks before a file is overwritten.
std::optional<Answer> saveFile(QWidget* owner, const QString& title, const QString& suggested,
                               const QStringList& filters, const QString& selectedFilter);

} // namespace FileChooser
