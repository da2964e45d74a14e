#include "platform/smbshare/SmbFolderListing.h"

#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/SmbLogin.h"

std::optional<QList<SmbConnection::Entry>> listOverSmb(const QByteArray& folder)
{
    if (!smbLocationOf(NativeNames::decode(folder), readMountTable()))
        return std::nullopt;
    const std::optional<SmbLocation> location = locateMounted(folder);
    if (!location)
        return std::nullopt;
    std::optional<SmbConnection> connection;
    if (logIn(*location, connection) != SmbLogin::LoggedIn)
        return std::nullopt;
    QList<SmbConnection::Entry> entries;
    if (connection->list(location->uri(), entries) != 0)
        return std::nullopt;
    return entries;
}
