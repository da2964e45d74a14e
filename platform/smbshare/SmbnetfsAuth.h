#pragma once

#include "platform/smbshare/SmbCredentials.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The logins of smbnetfs's ~/.smb/smbnetfs.auth, one a line:
//     auth [COMPUTER[/SHARE]] [WORKGROUP/]USER PASSWORD
// each word bare or in double quotes; '#' begins a comment.
namespace SmbnetfsAuth {

struct Entry {
    QString computer; // empty: every computer
    QString share;    // empty: every share of the computer
    SmbCredentials credentials;
};

std::optional<QList<Entry>> parse(const QByteArray& text);

// The login for a share: the line naming the computer and share, else the
// one naming the computer, else the one naming neither. Names of computers
// and shares are matched without regard to case, as SMB does.
std::optional<SmbCredentials> find(const QList<Entry>& entries, const QString& server,
                                   const QString& share);

// The login from `home`/.smb/smbnetfs.auth. As smbnetfs itself does, a file
// that others may read is not used.
std::optional<SmbCredentials> read(const QString& home, const QString& server,
                                   const QString& share);

} // namespace SmbnetfsAuth
