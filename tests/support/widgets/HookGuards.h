#pragma once

#include "platform/runtime/HelpService.h"
#include "platform/widgets/printing/TPrintDialog.h"
#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "platform/widgets/shell/MessageBox.h"
#include "platform/widgets/shell/ScreenCursor.h"
#include "tests/support/core/HookGuard.h"

#include <QString>

// Guards for the test hooks of the widgets layer, one HookGuard each: each
// one sets its hook while it lives and puts back the one it replaced when it
// goes, also when a check fails halfway.

// Answers the file-open and file-save dialogs.
using FileDialogAnswerer = HookGuard<&TFileDialog::answerer>;

// Answers the titled folder and save dialogs of the newer windows.
using FileChooserAnswerer = HookGuard<&FileChooser::answerer>;

// Answers the program's message boxes, which then show nothing.
using MessageBoxResponder = HookGuard<&MessageBox::answerer>;

// Answers the program's questions (MessageBox::ask and offer): true goes on.
using MessageBoxQuestionResponder = HookGuard<&MessageBox::questionAnswerer>;

// Answers the print dialog: true confirms it.
using PrintDialogResponder = HookGuard<&TPrintDialog::answerer>;

// Watches the help requests.
using HelpObserver = HookGuard<&HelpService::observer>;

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
