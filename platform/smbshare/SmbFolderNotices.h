#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// The SMB server's own notices of what changed in a mounted folder, taken
// on a thread of their own. The folder keeps being read through its mount:
// these only say which names to read.
//
// Where the folder lies on the server comes from the mount table (and GIO
// for a gvfs path); the login from where the desktop keeps it. A connection
// that fails or drops is tried again every two seconds; a login that none of
// the credentials found can make, every thirty.
class SmbFolderNotices : public QObject {
    Q_OBJECT

public:
    // `folder`: the mounted folder's native path.
    SmbFolderNotices(const QByteArray& folder, bool recursive, QObject* parent = nullptr);
    ~SmbFolderNotices() override;

    // Whether an SMB client mounted the folder (the mount table alone says).
    static bool onShare(const QByteArray& folder);

    void start();

signals:
    // Names under the folder the server says changed, came or went.
    void noticed(const QList<QByteArray>& names);
    // The server has been asked for notices (again).
    void asked();
    // The connection failed or dropped: no notices come until asked() again.
    void interrupted();
    // No login to the server could be had: `server` is its name.
    void noLogin(const QString& server);

private:
    void run();
    bool pause(int ms) const;

    QByteArray m_folder;
    bool m_recursive;
    std::shared_ptr<std::atomic_bool> m_stop;
    QThread* m_thread = nullptr;
};
