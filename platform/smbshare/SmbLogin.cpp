#include "platform/smbshare/SmbLogin.h"

#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/CredentialSearch.h"
#include "platform/smbshare/GvfsAddress.h"

#include <QDir>

#include <cerrno>

std::optional<SmbLocation> locateMounted(const QByteArray& folder)
{
    const QString path = NativeNames::decode(folder);
    const QList<Mount> mounts = readMountTable();
    std::optional<SmbLocation> location = smbLocationOf(path, mounts);
    if (location && location->via == SmbLocation::Via::Gvfs)
        location = smbLocationOf(path, mounts, gioUriOf(folder));
    return location;
}

SmbLogin logIn(const SmbLocation& location, std::optional<SmbConnection>& connection)
{
    connection.reset();
    const QString uri = location.uri();
    // Looked for again each time: a login set up meanwhile is found.
    bool answered = false;
    for (const SmbCredentials& login : credentialsToTry(location, QDir::homePath())) {
        connection.emplace(login);
        const int error = connection->reach(uri);
        if (error == 0)
            return SmbLogin::LoggedIn;
        connection.reset();
        if (error != EACCES && error != EPERM)
            break;
        answered = true;
    }
    return answered ? SmbLogin::Refused : SmbLogin::Unreachable;
}
