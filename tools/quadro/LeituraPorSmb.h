#pragma once

#include "tools/common/Trabalho.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>

struct LeituraDgr;
class SmbFileReader;

// The board's reading of a folder of an SMB share over SMB itself, beside
// the mount it is shown through (gvfs, smbnetfs or the kernel's cifs): the
// names with their lengths and times in one answer of the server, and the
// files read a few at once, each thread on a connection of its own. Through
// smbnetfs and gvfs, 10,000 files are listed in under a second and read in
// about another, where the mount takes 12 to 26 s.
//
// A file read over SMB gives the row, the state and the reason a reading
// through the mount gives (the record is decoded by lerDgr's rules), and the
// identity a stat through the mount shows: its length and its times as the
// mount gives them (whole seconds through gvfs), on the mount's device. Only
// its inode is not the mount's, which numbers files itself, anew at each
// mount; it is 0. A file that cannot be read over SMB is read through the
// mount, so it shows what it shows there.
class LeituraPorSmb {
public:
    // nullptr where the folder is not on an SMB share, no login can be had,
    // or the server does not list it.
    static std::unique_ptr<LeituraPorSmb> abrir(const QByteArray& pasta);
    ~LeituraPorSmb();
    LeituraPorSmb(const LeituraPorSmb&) = delete;
    LeituraPorSmb& operator=(const LeituraPorSmb&) = delete;

    // The data files' names (not the subfolders'), as the mount shows them,
    // in the byte order of the server's.
    const QList<QByteArray>& nomes() const { return m_nomes; }

    // Whether the server's times were found as the mount shows them, on a
    // file of the folder: only then do mesmaVersao() and ler() hold. A
    // folder without data files has nothing to compare, and needs nothing.
    bool comparavel() const { return m_comparavel; }
    // Whether file `i` of nomes() is, as listed, the version a row was read
    // from under `identidade`: the same length and times, as the mount gives
    // them. The device and inode are left out: the mount's are its own, and
    // change when it is mounted again.
    bool mesmaVersao(qsizetype i, const Identidade& identidade) const;

    // Reads the files of nomes() at `indices` and calls `each(k, trabalho,
    // leitura)` for indices[k] on the thread that read it. Once `stopped`
    // says so the rest are left.
    void ler(const QList<qsizetype>& indices,
             const std::function<void(qsizetype k, Trabalho& trabalho, LeituraDgr& leitura)>& each,
             const std::function<bool()>& stopped);

private:
    struct Versao {
        qint64 tamanho = 0;
        qint64 modificacaoNs = 0;
        qint64 mudancaNs = 0;
    };

    LeituraPorSmb() = default;
    // The identity of file `i` as the mount shows it.
    Identidade identidadeDe(qsizetype i) const;
    qint64 comoAMontagem(qint64 ns) const;

    QByteArray m_pasta;
    QList<QByteArray> m_nomes;
    // The names the server gives otherwise than the mount shows them.
    QHash<qsizetype, QByteArray> m_noServidor;
    QList<Versao> m_versoes; // of each name, as listed
    bool m_comparavel = false;
    bool m_segundosInteiros = false; // the mount shows whole seconds
    quint64 m_dispositivo = 0;       // the mount's
    std::unique_ptr<SmbFileReader> m_leitor;
};
