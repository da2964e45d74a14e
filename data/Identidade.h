#pragma once

#include <QtGlobal>

struct stat;

// What tells one version of a file from the next without reading it: a save
// by renaming a new file over the old one changes the inode, a save in place
// changes the size or the modification time, and the change time catches a
// write that kept both (a file put back with its old time, a coarse clock).
// The device tells a file from one of the same inode on another disk or mount.
struct Identidade {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    qint64 tamanho = -1;
    qint64 modificacaoNs = 0;
    qint64 mudancaNs = 0;
    bool operator==(const Identidade&) const = default;
};

Identidade identidadeDe(const struct stat& info);

// Whether `vista`, as the file system shows the file now, is the version
// that `conhecida` was read as. A row read over SMB itself knows no inode of
// the mount's, which numbers files on its own (0): the rest then decides.
bool mesmaVersao(const Identidade& conhecida, const Identidade& vista);

// What a test puts in the place of the system's answer about a file's times,
// to play on a disk that keeps nanoseconds one that keeps whole seconds and
// no change time of its own (sshfs shows the modification time as both). It
// may change each identity as it is made; nullptr: none.
namespace IdentityAnswerer {

using Answer = void (*)(Identidade& identidade);

// Installs `answer` and gives back the one it replaced. Install only while
// no thread asks for an identity.
Answer install(Answer answer);

} // namespace IdentityAnswerer
