#pragma once

#include "platform/smbshare/SmbConnection.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The entries of a mounted SMB folder with their sizes and times, listed
// over SMB in one answer of the server, with the login the desktop keeps;
// nullopt where the folder is not on a share, no login could be had or the
// listing failed.
std::optional<QList<SmbConnection::Entry>> listOverSmb(const QByteArray& folder);

// The data files' names of a mounted SMB folder (not its subfolders), in
// byte order, listed over SMB: where gvfs lists a folder of 10,000 files in
// seconds, asking the server name by name, the server gives them in one
// answer. nullopt where listOverSmb gives nothing.
std::optional<QList<QByteArray>> dataFileNamesOverSmb(const QByteArray& folder);
