#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

// Shows a folder in the desktop's file manager (xdg-open on a file: address).
// Tests see the address through the opener instead; with none set, the
// desktop gets it.
namespace DesktopFolder {

// Gets the folder's file: address; true when it was shown.
using Opener = std::function<bool(const QUrl& folder)>;
void setOpener(Opener opener);

// The address of the folder holding the file at this native path; the name's
// bytes are carried as they are, also those that are not UTF-8.
QUrl folderOf(const QByteArray& nativePath);

// True when the desktop took the folder.
bool open(const QUrl& folder);

} // namespace DesktopFolder
