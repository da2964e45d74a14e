#pragma once

#include "data/FileSave.h"

#include <QByteArray>
#include <QFile>
#include <QString>

class Output;

#include <functional>
#include <memory>
#include <sys/types.h>

// The file export -o writes its table to. A regular file, or a new one, is
// saved as a data file is (FileSave): replaced only once the table is whole
// where a new file keeps all the old one was (owner, group, mode, ACL), else
// written over and cut; so a failed or killed export leaves an earlier one as
// it was. A link to a file saves the file it points to; a dangling link is
// refused, never replaced by a file. A named pipe, a terminal or
// another device is written into as a stream and never replaced: it is a
// place to send bytes to, and replacing it with a file would break it for
// every other program (as root, "-o /dev/null" would replace the system's
// null device).
class OutputTarget {
public:
    // What a named pipe that no program reads yet does to the table: the
    // command line waits for its reader, as a shell's redirection does; a
    // window must not wait on it, and refuses it.
    enum class UnreadPipe { Wait, Refuse };
    // name is the name as typed, decoded by NativeNames.
    explicit OutputTarget(const QString& name, UnreadPipe unreadPipe = UnreadPipe::Wait);
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // False, with reason(), when the target cannot be opened or created.
    bool open();
    QIODevice& device() { return m_file; }
    // Whether the bytes go to a terminal, to be read there by a person.
    bool terminal() const { return m_terminal; }

    // Puts the whole table in place; false, with reason(), on failure.
    bool commit();
    // Leaves the target as it was (a stream keeps what it was sent).
    void abandon();

    QString reason() const { return m_reason; }

    // The one export of a whole table: opens the target, lets `write` put
    // the table in, and puts it in place once it is whole. Returns the
    // reason of a failure, or an empty text; a failed export leaves a
    // file as it was.
    QString writeWhole(const std::function<void(Output&)>& write);

private:
    bool openStream(mode_t mode);
    bool openSave();
    bool fail(int errorCode);
    bool failSave(const SaveFailure& failure);

    QByteArray m_native;
    UnreadPipe m_unreadPipe;
    // While a regular file's table is being written.
    std::unique_ptr<FileSave> m_save;
    QFile m_file;
    bool m_terminal = false;
    QString m_reason;
};
