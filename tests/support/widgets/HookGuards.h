#pragma once

#include "platform/widgets/Application.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ScreenCursor.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPrintDialog;

// Guards for the global hooks of the widgets layer. Each one installs its
// hook when it is made and puts back the one it replaced when it goes, so a
// test that fails halfway leaves no answerer behind for the next test. Guards
// nest: the inner one gives the outer one's hook back. The hooks have no
// getters, so the guards keep what they installed themselves; in a test,
// install hooks only through them.

// Answers the file-open and file-save dialogs.
class FileDialogAnswerer {
public:
    explicit FileDialogAnswerer(TFileDialog::Answerer answerer);
    ~FileDialogAnswerer();
    FileDialogAnswerer(const FileDialogAnswerer&) = delete;
    FileDialogAnswerer& operator=(const FileDialogAnswerer&) = delete;

private:
    TFileDialog::Answerer m_previous;
};

// Answers the program's message boxes, which then show nothing.
class MessageBoxResponder {
public:
    using Responder = std::function<void(const QString& text)>;
    explicit MessageBoxResponder(Responder responder);
    ~MessageBoxResponder();
    MessageBoxResponder(const MessageBoxResponder&) = delete;
    MessageBoxResponder& operator=(const MessageBoxResponder&) = delete;

private:
    Responder m_previous;
};

// Answers the print dialog: true confirms it.
class PrintDialogResponder {
public:
    using Responder = std::function<bool(QPrintDialog& dialog)>;
    explicit PrintDialogResponder(Responder responder);
    ~PrintDialogResponder();
    PrintDialogResponder(const PrintDialogResponder&) = delete;
    PrintDialogResponder& operator=(const PrintDialogResponder&) = delete;

private:
    Responder m_previous;
};

// Watches the help requests.
class HelpObserver {
public:
    using Observer = std::function<void(quint16 command, qint32 data)>;
    explicit HelpObserver(Observer observer);
    ~HelpObserver();
    HelpObserver(const HelpObserver&) = delete;
    HelpObserver& operator=(const HelpObserver&) = delete;

private:
    Observer m_previous;
};

// Takes the application's hint handler over; the window's own comes back.
class HintHandlerGuard {
public:
    explicit HintHandlerGuard(TApplication::HintHandler handler);
    ~HintHandlerGuard();
    HintHandlerGuard(const HintHandlerGuard&) = delete;
    HintHandlerGuard& operator=(const HintHandlerGuard&) = delete;

private:
    TApplication::HintHandler m_previous;
};

// Takes the application's failure handler over; the window's own comes back.
class ExceptionHandlerGuard {
public:
    explicit ExceptionHandlerGuard(TApplication::ExceptionHandler handler);
    ~ExceptionHandlerGuard();
    ExceptionHandlerGuard(const ExceptionHandlerGuard&) = delete;
    ExceptionHandlerGuard& operator=(const ExceptionHandlerGuard&) = delete;

private:
    TApplication::ExceptionHandler m_previous;
};

// The programs the program starts (the calculator) are looked for on `path`.
class ProgramSearchPath {
public:
    explicit ProgramSearchPath(const QString& path);
    ~ProgramSearchPath();
    ProgramSearchPath(const ProgramSearchPath&) = delete;
    ProgramSearchPath& operator=(const ProgramSearchPath&) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet;
};

// Makes `folder` the current directory, which the disk browser moves; the
// one before comes back.
class CurrentDirectoryGuard {
public:
    explicit CurrentDirectoryGuard(const QString& folder);
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    QString m_previous;
};

// Sets the pointer shape over the program's windows; the one before comes
// back, so a failed step cannot leave the busy pointer up.
class ScreenCursorGuard {
public:
    explicit ScreenCursorGuard(TCursor cursor = ScreenCursor::current());
    ~ScreenCursorGuard();
    ScreenCursorGuard(const ScreenCursorGuard&) = delete;
    ScreenCursorGuard& operator=(const ScreenCursorGuard&) = delete;

private:
    TCursor m_previous;
};
