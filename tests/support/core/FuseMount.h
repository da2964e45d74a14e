#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A test's own file system in FUSE (a Python script of the tests', such as
// one that answers late or holds calls until told), mounted at a folder for
// as long as the guard lives. It is unmounted when the guard goes, on every
// way out of the test, lazily, so that a program still leaving the folder
// does not keep it mounted, and the script is waited for, then killed.
class FuseMount {
public:
    // Why no FUSE file system of the tests can be mounted on this machine
    // (no /dev/fuse, no python3-fuse), for a skip; empty where one can.
    static QString unavailable();

    // Starts `script SOURCE MOUNTPOINT OPTION`: `source` is the folder the
    // mount shows, `option` the script's own. The caller waits for what the
    // mount should show.
    FuseMount(const QString& script, const QString& source, const QString& mountPoint,
              const QString& option);
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

private:
    QString m_mountPoint;
    QProcess m_process;
};
