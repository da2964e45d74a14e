#include "platform/smbshare/SmbFolderListing.h"

#include "platform/files/FolderWalk.h"
#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/SmbLogin.h"

#include <algorithm>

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

std::optional<QList<QByteArray>> dataFileNamesOverSmb(const QByteArray& folder)
{
    const std::optional<QList<SmbConnection::Entry>> entries = listOverSmb(folder);
    if (!entries)
        return std::nullopt;
    QList<QByteArray> names;
    names.reserve(entries->size());
    for (const SmbConnection::Entry& entry : *entries) {
        if (!entry.folder && isDgrFileName(entry.name.constData()))
            names.append(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
