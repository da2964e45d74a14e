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
