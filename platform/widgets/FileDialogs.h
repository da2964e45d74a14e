#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The file-open and file-save dialogs as the document commands use them: a
// filter of "description|mask" pairs with the first pair chosen, the name box
// pre-filled with FileName, no title, extension or folder of their own, no
// question before overwriting. Confirming stores the full path in FileName.
class TFileDialog : public QObject {
public:
    enum class Kind { Open, Save };

    // Tests answer the dialogs instead of a person: while an answerer is set,
    // Execute asks it (with the kind and the pre-filled name) instead of
    // showing a dialog; a path confirms, std::nullopt cancels.
    using Answerer = std::function<std::optional<QString>(Kind kind, const QString& fileName)>;
    static void setAnswerer(Answerer answerer);

    // The owner window is the dialog's parent while it shows, and owns it.
    TFileDialog(Kind kind, QWidget* owner);

    QString Filter;
    QString FileName;

    bool Execute();

private:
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
// matches them in any letter case ("*.DGR" also lists "cliente.dgr").
QStringList nameFiltersOf(const QString& filter);
