#include "platform/files/TemporaryFile.h"

#include "platform/files/FolderReader.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kMark[] = ".tipolux-";
constexpr qsizetype kSuffixLength = 6;
constexpr qsizetype kNameMax = 255;
constexpr int kRenameAttempts = 10;

// ".NAME.tipolux-XXXXXX": hidden beside the target, so file lists leave it out,
// and recognisable, so that only our own leftovers are ever removed. A long
// target name is cut so that the whole name still fits the system's limit.
QByteArray hiddenPrefix(const QByteArray& target)
{
    const qsizetype room = kNameMax - 1 - qsizetype(sizeof kMark - 1) - kSuffixLength;
    return '.' + target.left(room) + kMark;
}

QByteArray randomSuffix()
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(kSuffixLength, Qt::Uninitialized);
    for (char& c : suffix)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return suffix;
}

bool isOurs(const char* entry, const QByteArray& prefix)
{
    const qsizetype length = qsizetype(std::strlen(entry));
    if (length != prefix.size() + kSuffixLength ||
        std::strncmp(entry, prefix.constData(), std::size_t(prefix.size())) != 0)
        return false;
    return std::all_of(entry + prefix.size(), entry + length,
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Tries fresh hidden names for `target` until `attempt` takes one (true) or
// fails for another reason than the name being in use; the name taken is
// left in `taken`. Returns 0 or the errno of the failure.
template <typename Attempt>
int takeFreeName(const QByteArray& target, QByteArray& taken, Attempt attempt)
{
    const QByteArray prefix = hiddenPrefix(target);
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray name = prefix + randomSuffix();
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
    discard();
}

bool TemporaryFile::discard()
{
    // Closed first: a share does not remove a file that is still open.
    closeFile();
    if (m_published || m_name.isEmpty())
        return true;
    if (::unlinkat(m_folder, m_name.constData(), 0) != 0 && errno != ENOENT)
        return false;
    m_name.clear();
    return true;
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
    // A file with a name already (on a share) takes the target's name as a
    // replacement does: should another counter have saved the same new
    // name meanwhile, the later save wins, as when both found the file.
    if (!m_name.isEmpty())
        return replaceTarget();
    // One step from no name to the target's: a kill can leave nothing
    // behind, and a file that appeared under that name meanwhile is not
    // overwritten.
    if (const int error = linkAs(m_target))
        return error;
    m_published = true;
    return closeFile();
}

int TemporaryFile::replaceTarget()
{
    // rename() is the one way to replace a name in one step, and it takes a
    // name to move from: the file gets its hidden name only now.
    if (const int error = giveHiddenName())
        return error;
    if (const int error = closeFile())
        return error;
    // A Windows share refuses to rename over a file that someone has open
    // (EBUSY: the job board reading it, another counter's save replacing
    // it), and its clients replace a file in two steps, removing the old
    // one first, so two counters replacing the same file at once can find
    // it put back between the two (EEXIST). Both pass within moments: the
    // rename is tried again for about a second before the save fails.
    for (int attempt = 1;; ++attempt) {
        if (::renameat(m_folder, m_name.constData(), m_folder, m_target.constData()) == 0)
            break;
        if ((errno != EBUSY && errno != EEXIST) || attempt == kRenameAttempts)
            return errno;
        ::usleep(useconds_t(attempt) * 20000);
    }
    m_published = true;
    return 0;
}

// Which hidden copies a save may remove. A copy is left behind by a save that
// was killed, or whose machine went down, before its rename; but the same
// name pattern is also used by a save running right now, here or at another
// counter on the same share, whose copy must not be taken from under it (its
// rename would then fail and its record be lost). A save that holds the
// target's save lock knows none is running (removeLeftovers); one that does
// not (an export, a save where no lock can be made) goes by age: a
// copy is removed only when its last write is more than kStaleAge older than
// this save's own new copy. Both times come from the same file system's
// clock, so counters whose own clocks disagree still agree on the age. A
// running save writes its copy within moments of making it, and an export
// writes its table as it goes: none is anywhere near that old.
constexpr qint64 kStaleAge = qint64(60) * 60;

namespace {

// The hidden copies of `target` in the folder but `own`, those `remove`
// takes (given each one's state) removed.
template <typename Remove>
void removeCopies(int folder, const QByteArray& target, const QByteArray& own, Remove remove)
{
    const QByteArray prefix = hiddenPrefix(target);
    std::vector<QByteArray> ours;
    {
        FolderReader reader(folder, FolderReader::Hidden::Listed);
        while (const char* entry = reader.next()) {
            if (isOurs(entry, prefix) && own != entry)
                ours.emplace_back(entry);
        }
    }
    for (const QByteArray& name : ours) {
        struct stat info;
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && remove(info))
            ::unlinkat(folder, name.constData(), 0);
    }
}

} // namespace

void TemporaryFile::removeStaleCopies() const
{
    struct stat own;
    if (m_fd < 0 || ::fstat(m_fd, &own) != 0)
        return;
    removeCopies(m_folder, m_target, m_name, [&own](const struct stat& info) {
        return own.st_mtim.tv_sec - info.st_mtim.tv_sec > kStaleAge;
    });
}

void TemporaryFile::removeLeftovers(int folder, const QByteArray& target)
{
    removeCopies(folder, target, QByteArray(), [](const struct stat&) { return true; });
}
