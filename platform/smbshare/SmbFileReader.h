#pragma once

#include "platform/smbshare/SmbCredentials.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The first bytes of many files of one folder on an SMB server, read over
// SMB itself by a few threads at once, each with a connection of its own.
// The server answers each open, read and close in turn, so one connection
// spends its time waiting: on a loopback Samba server one read 10,000 files
// of a record each in 5.5 s, eight at once in 0.9 s. The threads and their
// connections come with the first file to read and last as long as this
// object, for every read() asked of it.
//
// A file that cannot be read comes back with its errno. A thread the server
// takes no login for (one too many for the server) reads nothing; with none
// logged in, every file comes back with ECANCELED. Where a connection fails
// as a whole (the server gone or hung), no thread asks the server again:
// every file left comes back at once with ECANCELED, for the caller to read
// another way.
class SmbFileReader {
public:
    struct Start {
        int error = 0; // errno; 0 when read
        QByteArray bytes;
    };

    // `folderUri`: smb://server/share/path, without a user (see
    // SmbLocation::uri); `login`: one the server took for it.
    SmbFileReader(const QString& folderUri, const SmbCredentials& login, int threads);
    ~SmbFileReader();
    SmbFileReader(const SmbFileReader&) = delete;
    SmbFileReader& operator=(const SmbFileReader&) = delete;

    // Reads the first `most` bytes of each of `names` (under the folder,
    // '/' between parts) and calls `each(index, start)` for it on the
    // reading thread that read it; returns once every name is done. Once
    // `stopped` says so, the names left are not read nor called for.
    void read(const QList<QByteArray>& names, qsizetype most,
              const std::function<void(qsizetype index, Start& start)>& each,
              const std::function<bool()>& stopped = {});

private:
    struct Shared;
    void work();

    std::unique_ptr<Shared> m_shared;
    std::vector<std::thread> m_threads;
};
