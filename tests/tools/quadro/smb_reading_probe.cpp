// The board's load of a folder, as the board makes it (over SMB itself on a
// share), against the same files read one by one through the mount, for the
// share stage (tests/share/quadro_leitura_smb_share.py). It prints, the
// fields of each line apart by tabs:
//     loaded N ROWS MOUNT_READS SMB_READS STATS
//         the load's rows, and the files it read through the mount, over SMB
//         and asked for their identity through the mount
//     differs NAME WHAT
//         a row the load gave otherwise than a reading through the mount
//     row NAME STATE NOME BYTES_MORE
//         each row as loaded: its state (registro, vazio, danificado,
//         ilegivel), Nome slot and the bytes past a record
// and ends with status 1 where a row differs, 0 otherwise.
//
// Usage: quadro_smb_reading_probe FOLDER CACHE_FOLDER

#include "data/LeituraDgr.h"
#include "platform/runtime/NativeNames.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/LeituraDoQuadro.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<int> g_mountReads{0};
std::atomic<int> g_smbReads{0};
std::atomic<int> g_stats{0};

void count(const char* what)
{
    if (std::strcmp(what, "read") == 0)
        ++g_mountReads;
    else if (std::strcmp(what, "smb-read") == 0)
        ++g_smbReads;
    else if (std::strcmp(what, "stat") == 0)
        ++g_stats;
}

const char* stateName(EstadoDoArquivo estado)
{
    switch (estado) {
    case EstadoDoArquivo::Registro:
        return "registro";
    case EstadoDoArquivo::Vazio:
        return "vazio";
    case EstadoDoArquivo::Danificado:
        return "danificado";
    case EstadoDoArquivo::Ilegivel:
        return "ilegivel";
    }
    return "?";
}

// What of a row a reading through the mount must give alike. The inode is
// left out: over SMB it is the server's, not the mount's own numbering.
QStringList differences(const Trabalho& loaded, const Trabalho& mounted)
{
    QStringList found;
    if (loaded.estado() != mounted.estado())
        found.append(QStringLiteral("state"));
    if (loaded.motivo() != mounted.motivo())
        found.append(QStringLiteral("reason: %1 / %2").arg(loaded.motivo(), mounted.motivo()));
    for (int i = 0; i < kNumeroSlots; ++i) {
        if (loaded.campo(i) != mounted.campo(i))
            found.append(QStringLiteral("slot %1").arg(i));
    }
    if (loaded.bytesAMais() != mounted.bytesAMais())
        found.append(QStringLiteral("bytes past the record"));
    if (loaded.busca() != mounted.busca())
        found.append(QStringLiteral("search text"));
    const Identidade& a = loaded.identidade();
    const Identidade& b = mounted.identidade();
    if (a.dispositivo != b.dispositivo || a.tamanho != b.tamanho ||
        a.modificacaoNs != b.modificacaoNs || a.mudancaNs != b.mudancaNs)
        found.append(QStringLiteral("identity"));
    if (podeEsconderRegravacao(a) != podeEsconderRegravacao(b))
        found.append(QStringLiteral("whole-second rule"));
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER CACHE_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString cache = QString::fromLocal8Bit(argv[2]);

    // The board's rows: those from the cache, then what the load read again.
    QMap<QByteArray, Trabalho> rows;
    FileAccessProbe::install(count);
    {
        FolderLoader loader;
        QObject::connect(&loader, &FolderLoader::batch, [&](const QList<Trabalho>& batch) {
            for (const Trabalho& t : batch)
                rows.insert(t.nomeNativo(), t);
        });
        QObject::connect(&loader, &FolderLoader::changes,
                         [&](const QList<Trabalho>& read, const QList<QByteArray>& gone) {
                             for (const Trabalho& t : read)
                                 rows.insert(t.nomeNativo(), t);
                             for (const QByteArray& name : gone)
                                 rows.remove(name);
                         });
        QEventLoop loop;
        QObject::connect(&loader, &FolderLoader::finished, &loop, &QEventLoop::quit);
        loader.load(folder, false, cache);
        loop.exec();
    }
    FileAccessProbe::install(nullptr);
    std::printf("loaded\t%d\t%d\t%d\t%d\n", int(rows.size()), g_mountReads.load(),
                g_smbReads.load(), g_stats.load());

    int differing = 0;
    const QByteArray root = NativeNames::encode(folder);
    QStringList failures;
    const QList<QByteArray> names = FolderLoader::list(root, false, failures);
    for (const QByteArray& name : names) {
        if (!rows.contains(name)) {
            std::printf("differs\t%s\tmissing\n", name.constData());
            ++differing;
        }
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const Trabalho mounted = lerTrabalho(root, it.key());
        for (const QString& what : differences(*it, mounted)) {
            std::printf("differs\t%s\t%s\n", it.key().constData(), qPrintable(what));
            ++differing;
        }
        std::printf("row\t%s\t%s\t%s\t%lld\n", it.key().constData(), stateName(it->estado()),
                    qPrintable(it->nome()), static_cast<long long>(it->bytesAMais()));
    }
    std::fflush(stdout);
    return differing == 0 ? 0 : 1;
}
