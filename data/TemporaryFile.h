#pragma once

#include <QByteArray>

#include <sys/types.h>

// A new file in a target's folder that takes the target's name only once it
// holds everything, so that no moment of a save shows half a record.
//
// Where the file system can make a file without a name (O_TMPFILE), the file
// gets one only in its last two steps: a hard link to a hidden name, then the
// rename over the target. A kill before that leaves nothing; only a kill
// between those two calls leaves the hidden name, which the next save of the
// same target removes. Elsewhere the file has the hidden name from the start,
// so a kill while writing leaves it too, removed the same way.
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
    int fd() const { return m_fd; }

    // Gives the file the target's name, which must still be free.
    int linkAsTarget();
    // Puts the file in the place of whatever has the target's name.
    int replaceTarget();

private:
    int giveHiddenName();
    // Links the open file under `name` in the folder; 0 or the errno.
    int linkAs(const QByteArray& name) const;

    int m_folder;
    QByteArray m_target;
    int m_fd = -1;
    QByteArray m_name; // empty while the file has no name
    bool m_published = false;
    int m_error = 0;
};

// Removes the hidden files that earlier saves of `target`, killed between
// their last two steps, left in the open folder. Nothing else is touched.
void removeStaleTemporaryFiles(int folder, const QByteArray& target);
