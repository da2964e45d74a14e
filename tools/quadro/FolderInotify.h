#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>

#include <memory>

// The inotify watches on a folder and its subfolders, one a folder. Made by
// whoever reads the folder first, before it lists anything, and handed to
// whoever follows it: every change made since is then in its queue, and the
// folder need not be looked at again to catch up with them.
class FolderInotify {
public:
    // An instance of its own; limitReached() when the system refuses one.
    FolderInotify();

    int fd() const { return m_inotify ? m_inotify->fd() : -1; }
    bool isOpen() const { return m_inotify != nullptr; }
    // Watches the folder at `path`, known under the root as `name` (empty
    // for the root itself).
    void watch(const QByteArray& path, const QByteArray& name);
    // Whether the system's limits left some folder unwatched.
    bool limitReached() const { return m_limitReached; }
    bool watchesRoot() const { return m_rootWatch >= 0; }
    bool isRoot(int watch) const { return watch == m_rootWatch; }
    // The folder's name under the root, or nullptr for a watch not ours.
    const QByteArray* folderOf(int watch) const;
    // How long ago the watch began: what was read since is caught up with.
    qint64 ageMs() const { return m_since.elapsed(); }

private:
    std::unique_ptr<FileDescriptor> m_inotify;
    QHash<int, QByteArray> m_foldersByWatch; // watch → folder's name under the root
    int m_rootWatch = -1;
    bool m_limitReached = false;
    QElapsedTimer m_since;
};
