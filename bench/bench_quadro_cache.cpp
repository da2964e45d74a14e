// The board's load of a folder of 10,000 jobs, the first time (no cache)
// and the second (from the board's cache of the folder): how soon the rows
// show and how soon every file has been found as its row says, on the local
// disk or, given the server's folder and mount points of the same share
// (scripts/test-share.sh's sharehost.py), through each of those mounts. On
// an SMB share the board reads over SMB itself with the login the desktop
// keeps (HOME's); the baseline, once, is the same without any login, through
// the mount alone.
//
// Usage: bench_quadro_cache [SERVER_FOLDER MOUNT...]

#include "bench/BenchFolders.h"
#include "tools/quadro/FolderLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 3;

struct Opening {
    double shown = 0;     // the full count on the board
    double confirmed = 0; // every file asked for its identity, the changed ones read
};

Opening open(const QString& folder, const QString& cache)
{
    FolderLoader loader;
    QElapsedTimer clock;
    Opening o;
    int rows = 0;
    const auto count = [&](qsizetype more) {
        rows += int(more);
        if (rows >= kFiles && o.shown == 0)
            o.shown = double(clock.nsecsElapsed()) / 1e9;
    };
    QObject::connect(&loader, &FolderLoader::batch,
                     [&](const QList<Trabalho>& batch) { count(batch.size()); });
    // Files gone are not in this folder; those read anew add to the count
    // only when they are new.
    QObject::connect(&loader, &FolderLoader::changes,
                     [&](const QList<Trabalho>& read, const QList<QByteArray>&) {
                         if (rows < kFiles)
                             count(read.size());
                     });
    QEventLoop loop;
    QObject::connect(&loader, &FolderLoader::finished, &loop, &QEventLoop::quit);
    clock.start();
    loader.load(folder, false, cache);
    loop.exec();
    o.confirmed = double(clock.nsecsElapsed()) / 1e9;
    return o;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir local;
    QTemporaryDir caches;
    QTemporaryDir noLogin;
    QByteArray written = local.path().toLocal8Bit();
    QStringList views{local.path()};
    if (argc >= 3) {
        written = QByteArray(argv[1]) + "/cache-quadro";
        views.clear();
        for (int i = 2; i < argc; ++i)
            views.append(QString::fromLocal8Bit(argv[i]) + QStringLiteral("/cache-quadro"));
    }
    QDir().mkpath(QString::fromLocal8Bit(written));
    criarArquivosDeClientes(written, kFiles, FormaDaPasta::TodosPorVir);
    // A shop's jobs were written before today: a file written within the
    // last minute, where times are whole seconds (sshfs, gvfs), is read at
    // every opening, since a rewrite in its second would not show.
    const struct timespec yesterday[2] = {{::time(nullptr) - 86400, 0},
                                          {::time(nullptr) - 86400, 0}};
    for (int n = 0; n < kFiles; ++n)
        ::utimensat(AT_FDCWD, (written + "/c" + QByteArray::number(n) + ".DGR").constData(),
                    yesterday, 0);

    for (const QString& view : views) {
        const QString cache = caches.filePath(QString::number(qHash(view)));
        std::vector<double> firsts, shown, confirmed;
        for (int round = 0; round < kRounds; ++round) {
            QDir(cache).removeRecursively();
            firsts.push_back(open(view, cache).confirmed);
            const Opening second = open(view, cache);
            shown.push_back(second.shown);
            confirmed.push_back(second.confirmed);
        }
        std::printf("%s, %d arquivos: primeira abertura %.2f s; segunda, do cache: linhas na "
                    "tela em %.2f s, todas conferidas em %.2f s\n",
                    qPrintable(view), kFiles, median(firsts), median(shown), median(confirmed));
        std::fflush(stdout);
        if (argc < 3)
            continue;
        // The baseline, once: the same through the mount alone, as where no
        // login to the server can be had (a home without any).
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(noLogin.path()));
        QDir(cache).removeRecursively();
        const double first = open(view, cache).confirmed;
        const double second = open(view, cache).confirmed;
        qputenv("HOME", home);
        std::printf("%s, pela montagem só, sem login: primeira abertura %.2f s (%.1f vezes a de "
                    "cima), segunda conferida em %.2f s (%.1f vezes)\n",
                    qPrintable(view), first, first / median(firsts), second,
                    second / median(confirmed));
        std::fflush(stdout);
    }
    if (argc >= 3)
        QDir(QString::fromLocal8Bit(written)).removeRecursively();
    return 0;
}
