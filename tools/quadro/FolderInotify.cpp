#include "tools/quadro/FolderInotify.h"

#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/InotifyCalls.h"

#include <cerrno>
#include <sys/inotify.h>

namespace {

// A folder's own changes and those of the files in it: a name created,
// removed or renamed, a file written or its mode changed.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;

} // namespace

FolderInotify::FolderInotify()
{
    m_since.start();
    FileAccessProbe::note("watch");
    const int fd = InotifyCalls::current().init(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        m_limitReached = true;
        return;
    }
    m_inotify = std::make_unique<FileDescriptor>(fd);
}

void FolderInotify::watch(const QByteArray& path, const QByteArray& name)
{
    if (!m_inotify)
        return;
    FileAccessProbe::note("watch");
    const int watch =
        InotifyCalls::current().addWatch(m_inotify->fd(), path.constData(), kFolderEvents);
    if (watch < 0) {
        // The system's limit of watches: this folder, at least, is looked at.
        if (errno == ENOSPC)
            m_limitReached = true;
        return;
    }
    m_foldersByWatch.insert(watch, name);
    if (name.isEmpty())
        m_rootWatch = watch;
}

const QByteArray* FolderInotify::folderOf(int watch) const
{
    const auto folder = m_foldersByWatch.constFind(watch);
    return folder == m_foldersByWatch.constEnd() ? nullptr : &*folder;
}
