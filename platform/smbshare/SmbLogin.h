#pragma once

#include "platform/smbshare/SmbConnection.h"
#include "platform/smbshare/SmbLocation.h"

#include <QByteArray>

#include <optional>

// Where a mounted folder lies on its server: the mount table, and for a
// gvfs path GIO, which asks gvfs's daemon. nullopt where no SMB client
// mounted it.
std::optional<SmbLocation> locateMounted(const QByteArray& folder);

enum class SmbLogin {
    LoggedIn,
    // The server answered, and took none of the logins found.
    Refused,
    // No answer: the server gone, or the folder not there.
    Unreachable,
};

// A connection to the folder at the location, with the first login found
// that the server takes (see credentialsToTry); `connection` holds it on
// LoggedIn.
SmbLogin logIn(const SmbLocation& location, std::optional<SmbConnection>& connection);
