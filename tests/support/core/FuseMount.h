#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A test's own file system in FUSE (a Python script of the tests', such as
// one that answers late or holds calls until told), mounted for as long as
// the guard lives. It is unmounted when the guard goes, on every way out of
// the test, lazily, so that a program still leaving the folder does not keep
// it mounted, and the script is waited for, then killed.
//
// The mount lies one folder down in a temporary folder of its own: a program
// of another test that lists the temporary folder (a file dialog completing
// a path) then looks at a plain folder, never at the mount itself, which a
// server holding every call would leave it waiting on.
class FuseMount {
public:
    // Why no FUSE file system of the tests can be mounted on this machine
    // (no /dev/fuse, no python3-fuse), for a skip; empty where one can.
    static QString unavailable();

    // Starts `script SOURCE POINT OPTION`: `source` is the folder the mount
    // shows, `option` the script's own. The caller waits for what the mount
    // should show.
    FuseMount(const QString& script, const QString& source, const QString& option);
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    // The folder the file system is mounted at.
    const QString& point() const { return m_point; }

private:
    QTemporaryDir m_folder;
    QString m_point;
    QProcess m_process;
};
