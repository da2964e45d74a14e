#pragma once

#include <QByteArray>

#include <sys/types.h>

// A new file in a target's folder that takes the target's name only once it
// holds everything, so that no moment of a save shows half a record.
//
// Where the file system can make a file without a name (O_TMPFILE), the file
// gets one only in its last two steps: a hard link to a hidden name, then the
// rename over the target. A kill before that leaves nothing; only a kill
// between those two calls leaves the hidden name. Elsewhere (FUSE, network
// shares) the file has the hidden name from the start, so a kill while
// writing leaves it too. Such a leftover is hidden, named after its target
// with a random ending (two counters on a share never share one), and
// removed by a later save of that target: at once by a save that knows no
// other save of it is running (removeLeftovers), else once it is old enough
// (removeStaleCopies).
//
// A file with a hidden name is closed before it takes the target's name: a
// share refuses to rename a file that is still open (busy), and the close is
// where a share reports a write it could not keep. A nameless file is linked
// to the target's name first, through its descriptor, and closed after.
//
// All errors are errno values, 0 meaning success; the caller raises.
class TemporaryFile {
public:
    // Makes the file in the open folder `folder`, for the name `target` in it.
    TemporaryFile(int folder, const QByteArray& target, mode_t mode);
    // Discards the file unless it took the target's name.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int error() const { return m_error; }
    // Discards the file now, unless it took the target's name: false when
    // its hidden name is still there (a share that stopped answering).
    bool discard();
    int fd() const { return m_fd; }

    // Gives the file the target's name, which must still be free.
    int linkAsTarget();
    // Puts the file in the place of whatever has the target's name.
    int replaceTarget();

    // Removes the hidden files that earlier saves of the same target left
    // behind, once they are old enough that no save can still be using them.
    void removeStaleCopies() const;
    // Removes every hidden copy of the target in the open folder, whatever
    // its age: only for a save that holds the target's save lock, so that no
    // other save of the target can be using one.
    static void removeLeftovers(int folder, const QByteArray& target);

private:
    int giveHiddenName();
    int closeFile();
    // Links the open file under `name` in the folder; 0 or the errno.
    int linkAs(const QByteArray& name) const;

    int m_folder;
    QByteArray m_target;
    int m_fd = -1;
    QByteArray m_name; // empty while the file has no name
    bool m_published = false;
    int m_error = 0;
};
