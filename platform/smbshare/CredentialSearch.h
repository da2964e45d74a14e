#pragma once

#include "platform/smbshare/SmbCredentials.h"
#include "platform/smbshare/SmbLocation.h"

#include <QList>

// The logins to try for a location, in order: where the mount's own client
// keeps them first (smbnetfs.auth for smbnetfs, the keyring for gvfs and
// cifs), then the other place, then a guest login.
QList<SmbCredentials> credentialsToTry(const SmbLocation& location, const QString& home);
