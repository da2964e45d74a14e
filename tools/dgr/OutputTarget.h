#pragma once

#include "data/FileDescriptor.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

class TemporaryFile;

// The file export -o writes its table to. A regular file, or a new one, is
// replaced only once the table is whole (a temporary file beside it, synced
// and renamed over it, as a save of a data file does), so a failed or killed
// export leaves an earlier one as it was and no copy of its own; a link to a
// file replaces the file it points to. A named pipe, a terminal or
// another device is written into as a stream and never replaced: it is a
// place to send bytes to, and replacing it with a file would break it for
// every other program (as root, "-o /dev/null" would replace the system's
// null device).
class OutputTarget {
public:
    // name is the name as typed, decoded by NativeNames.
    explicit OutputTarget(const QString& name);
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

private:
    bool openStream();
    bool openReplacement(const QByteArray& finalPath);
    bool fail(int errorCode);

    QByteArray m_native;
    // While a replacement is being written: the folder it goes to, which
    // the temporary file needs until it is gone.
    std::optional<FileDescriptor> m_folder;
    std::unique_ptr<TemporaryFile> m_temporary;
    QFile m_file;
    bool m_terminal = false;
    QString m_reason;
};
