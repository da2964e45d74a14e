#pragma once

#include "platform/smbshare/SmbCredentials.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One login to an SMB server through libsmbclient, used on one thread only
// (a connection of the library is not to be shared between threads).
// Failures come back as errno values: EACCES or EPERM where the server
// refused the login.
class SmbConnection {
public:
    explicit SmbConnection(SmbCredentials credentials);
    ~SmbConnection();
    SmbConnection(const SmbConnection&) = delete;
    SmbConnection& operator=(const SmbConnection&) = delete;

    // Whether the folder at `uri` is there for this login: 0 when it is.
    int reach(const QString& uri);

    struct Entry {
        QByteArray name;
        bool folder = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
    };
    // Every entry of the folder with its size and time, in one answer of the
    // server, "." and ".." left out.
    int list(const QString& uri, QList<Entry>& entries);

    // The first `most` bytes of the file at `uri` (fewer where it is
    // shorter), read through short reads: 0, or errno where it could not be
    // opened or read. The file is opened for reading only.
    int readStart(const QString& uri, qsizetype most, QByteArray& bytes);

    // The server's change notices for the folder until `wanted` says to
    // stop (asked at least every 200 ms) or the connection fails. `names`
    // gets each answer's names, relative to the folder with '/' between
    // parts. 0 when stopped, else errno.
    int follow(const QString& uri, bool recursive,
               const std::function<void(const QList<QByteArray>& names)>& names,
               const std::function<bool()>& wanted);

    // Kept for the library's login question.
    const SmbCredentials& credentials() const { return m_credentials; }

private:
    // The library's context, one per connection.
    struct Context;
    SmbCredentials m_credentials;
    std::unique_ptr<Context> m_context;
};
