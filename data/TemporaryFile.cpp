#include "data/TemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMark[] = ".tipolux-";
constexpr qsizetype kSuffixLength = 6;
constexpr qsizetype kNameMax = 255;

// ".NAME.tipolux-000000": hidden beside the target, so file lists leave it
// out, and recognisable, so that only our own leftovers are ever removed. A
// long target name is cut so that the whole name still fits the system's
// limit. The numbers are taken in order, the first free one each time: so a
// later save finds the leftovers by trying a few names, without listing a
// share's folder of thousands of files (a listing that takes a share a
// third of a second).
constexpr int kNames = 100;

QByteArray hiddenName(const QByteArray& target, int number)
{
    const qsizetype room = kNameMax - 1 - qsizetype(sizeof kMark - 1) - kSuffixLength;
    return '.' + target.left(room) + kMark +
           QByteArray::number(number).rightJustified(kSuffixLength, '0');
}

// Tries the hidden names for `target` in order until `attempt` takes one
// (true) or fails for another reason than the name being in use; the name
// taken is left in `taken`. Returns 0 or the errno of the failure.
template <typename Attempt>
int takeFreeName(const QByteArray& target, QByteArray& taken, Attempt attempt)
{
    for (int number = 0; number < kNames; ++number) {
        const QByteArray name = hiddenName(target, number);
        if (attempt(name)) {
            taken = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// A nameless file gets its name through its /proc/self/fd entry; without
// /proc mounted it could never be given one.
bool namelessFilesCanBeNamed()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// What openat answers with O_TMPFILE where the file system (or an old
// kernel, which reads the flag as O_DIRECTORY) cannot make a nameless file.
bool namelessFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

TemporaryFile::TemporaryFile(int folder, const QByteArray& target, mode_t mode)
    : m_folder(folder), m_target(target)
{
    if (namelessFilesCanBeNamed()) {
        m_fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return;
        if (!namelessFilesUnsupported(errno)) {
            m_error = errno;
            return;
        }
    }
    m_error = takeFreeName(target, m_name, [&](const QByteArray& name) {
        m_fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return m_fd >= 0;
    });
}

TemporaryFile::~TemporaryFile()
{
    // Closed first: a share does not remove a file that is still open.
    closeFile();
    if (!m_published && !m_name.isEmpty())
        ::unlinkat(m_folder, m_name.constData(), 0);
}

int TemporaryFile::closeFile()
{
    if (m_fd < 0)
        return 0;
    // The descriptor is gone whatever close says; what it says is the
    // share's last word on the bytes written.
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
}

int TemporaryFile::giveHiddenName()
{
    if (!m_name.isEmpty())
        return 0;
    return takeFreeName(m_target, m_name,
                        [this](const QByteArray& name) { return linkAs(name) == 0; });
}

int TemporaryFile::linkAs(const QByteArray& name) const
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    return ::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

int TemporaryFile::linkAsTarget()
{
    if (m_name.isEmpty()) {
        // One step from no name to the target's: a kill can leave nothing
        // behind, and a file that appeared under that name meanwhile is not
        // overwritten.
        if (const int error = linkAs(m_target))
            return error;
        m_published = true;
        return closeFile();
    }
    if (const int error = closeFile())
        return error;
    // Where the file system can say so, a file that appeared under the name
    // meanwhile is kept; a share that cannot (EINVAL) takes a plain rename.
    if (::renameat2(m_folder, m_name.constData(), m_folder, m_target.constData(),
                    RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        if (::renameat(m_folder, m_name.constData(), m_folder, m_target.constData()) != 0)
            return errno;
    }
    m_published = true;
    return 0;
}

int TemporaryFile::replaceTarget()
{
    // rename() is the one way to replace a name in one step, and it takes a
    // name to move from: the file gets its hidden name only now.
    if (const int error = giveHiddenName())
        return error;
    if (const int error = closeFile())
        return error;
    if (::renameat(m_folder, m_name.constData(), m_folder, m_target.constData()) != 0)
        return errno;
    m_published = true;
    return 0;
}

// Which hidden copies a save may remove. A copy is left behind by a save that
// was killed, or whose machine went down, before its rename; but the same
// name pattern is also used by a save running right now, here or at another
// counter on the same share, whose copy must not be taken from under it (its
// rename would then fail and its record be lost). Locks do not help: a share
// keeps no lock one machine can see of another's. So the rule is by age: a
// copy is removed only when its last write is more than kStaleAge older than
// this save's own new copy. Both times come from the same file system's
// clock, so counters whose own clocks disagree still agree on the age. A
// running save writes its copy within moments of making it, and an export
// writes its table as it goes: none is anywhere near that old.
constexpr qint64 kStaleAge = 60 * 60;

void TemporaryFile::removeStaleCopies() const
{
    struct stat own;
    if (m_fd < 0 || ::fstat(m_fd, &own) != 0)
        return;
    // Names are taken first free first, so the leftovers are the names
    // before the first free one. A named copy of ours took the first free
    // name when it was made: only the names before it are tried. A nameless
    // one tries names until one is free. A leftover beyond a gap waits
    // until a save fills the gap.
    const int last = m_name.isEmpty() ? kNames : m_name.right(kSuffixLength).toInt();
    for (int number = 0; number < last; ++number) {
        const QByteArray name = hiddenName(m_target, number);
        struct stat info;
        if (::fstatat(m_folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return;
            continue;
        }
        if (S_ISREG(info.st_mode) && own.st_mtim.tv_sec - info.st_mtim.tv_sec > kStaleAge)
            ::unlinkat(m_folder, name.constData(), 0);
    }
}
