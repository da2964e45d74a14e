#pragma once

#include "platform/runtime/TestHook.h"

#include <QByteArray>
#include <QUrl>

// Shows a folder in the desktop's file manager (xdg-open on a file: address).
// Tests see the address through the answerer instead; with none set, the
// desktop gets it.
namespace DesktopFolder {

// Gets the folder's file: address; true when it was shown.
inline TestHook<bool(const QUrl& folder)> answerer;

// The address of the folder holding the file at this native path; the name's
// bytes are carried as they are, also those that are not UTF-8.
QUrl folderOf(const QByteArray& nativePath);

// True when the desktop took the folder.
bool open(const QUrl& folder);

} // namespace DesktopFolder
