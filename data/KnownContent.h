#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What one window last read from each data file or wrote into it, so that a
// save can tell whether someone else (another counter on the same share, or
// another program) has written the file since. Bytes are compared, not
// times: a share's times are coarse, and a file written twice within one of
// its ticks would look untouched. A record is all that is compared: the bytes
// after the 1212th are no part of the content.
class KnownContent {
public:
    // What the path holds now: nothing (std::nullopt) when no file is there,
    // else its first 1212 bytes (fewer for a shorter file). Opened for reading
    // only. A file that is there but cannot be read raises EInOutError.
    static std::optional<QByteArray> current(const QString& path);

    // This window has seen the path hold `content` (std::nullopt: nothing).
    void remember(const QString& path, const std::optional<QByteArray>& content);
    void remember(const QString& path, const TRegistroCliente& registro);
    // Reads the record as LerArquivo does and remembers the bytes that one
    // read took from the file, so what is remembered is exactly what the
    // window shows (a damaged file's bytes too: they are what it saw there).
    // A file that cannot be opened or read raises and is left unseen.
    bool read(const QString& path, TRegistroCliente& registro);

    // True when writing over the path now would replace bytes this window has
    // not seen there: the file changed since this window read or wrote it, or
    // it is a file this window never saw. Nothing there means nothing to lose.
    // A file this user may write but not read is saved over as the old
    // program did, without a question: its bytes cannot be compared, and no
    // window of a counter with the same rights can have read them either, so
    // nobody's reading would be lost; refusing would stop even a counter
    // alone at its second save of such a file. Any other file that cannot be
    // read (a share that stopped answering, a folder) raises EInOutError.
    bool changedSince(const QString& path) const;

private:
    QHash<QString, std::optional<QByteArray>> m_seen;
};
