// The job board's look at a whole folder, as it makes one every two seconds
// on a network or FUSE folder: 10,000 files it already knows, none changed,
// against `stat` of every name of that folder (one listing, one fstatat a
// name), the least a look that must see every file's identity can do.
// Prints the ratio; the look should stay within 1.5 of it. Then, while the
// follower follows that folder on a thread of its own as the board does, the
// time from a file rewritten in the written folder (on the share: by the
// server, as another counter's save) to the follower's report of it, at
// moments spread over its looks. A change is found at its name's turn in the
// next look, so it shows within one look's time: the board promises 5 s, which
// a folder this big through a share whose every stat is a round trip to the
// server cannot keep.
//
//     bench_quadro_olhar                        a folder on the local disk
//     bench_quadro_olhar SERVER_DIR MOUNT_DIR   the files written into the
//         server's own folder, looked at through the mount of that folder
//         (scripts/test-share.sh runs it so on the loopback Samba share)

#include "bench/BenchFolders.h"
#include "tools/quadro/FolderFollower.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kRounds = 5;
constexpr int kChanges = 8;

using Known = QHash<QByteArray, FolderFollower::Known>;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The baseline: every name of the folder, and its state.
double statOfEveryName(const QByteArray& folder)
{
    QElapsedTimer clock;
    clock.start();
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        std::perror(folder.constData());
        std::exit(1);
    }
    int seen = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info;
        if (entry->d_name[0] != '.' && ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0)
            ++seen;
    }
    ::closedir(dir);
    if (seen != kFiles) {
        std::fprintf(stderr, "%s: %d arquivos vistos, %d esperados\n", folder.constData(), seen,
                     kFiles);
        std::exit(1);
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

// One whole look by a follower that knows every file as it is now.
double look(const QByteArray& folder, const Known& known)
{
    FolderFollower follower(folder, false, known, std::make_shared<std::atomic_bool>(false));
    int read = 0;
    QObject::connect(&follower, &FolderFollower::changes,
                     [&read](const QList<Trabalho>& changed, const QList<QByteArray>& gone) {
                         read += int(changed.size() + gone.size());
                     });
    QElapsedTimer clock;
    clock.start();
    // Its first look is made at once, before start() returns.
    follower.start();
    const double time = double(clock.nsecsElapsed()) / 1e9;
    if (read != 0) {
        std::fprintf(stderr, "a olhada leu de novo %d arquivos que não mudaram\n", read);
        std::exit(1);
    }
    return time;
}

// The longest and the median time from a rewritten file to its report. The
// follower runs on a thread of its own, as in the board, so the changes fall
// at moments of its looks that this thread does not choose: each waits a
// part of one look's time, spread by the golden ratio, after the last one
// showed.
std::pair<double, double> timeToShow(const QByteArray& written, const QByteArray& seen,
                                     const Known& known, double lookSeconds)
{
    const auto stop = std::make_shared<std::atomic_bool>(false);
    QThread thread;
    auto* follower = new FolderFollower(seen, false, known, stop);
    follower->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, follower, &FolderFollower::start);
    QObject::connect(&thread, &QThread::finished, follower, &QObject::deleteLater);

    QObject receiver;
    QByteArray expected;
    QElapsedTimer sinceChange;
    QEventLoop loop;
    QObject::connect(follower, &FolderFollower::changes, &receiver,
                     [&](const QList<Trabalho>& read, const QList<QByteArray>&) {
                         for (const Trabalho& t : read) {
                             if (t.nomeNativo() == expected)
                                 loop.quit();
                         }
                     });
    // Changes are made once its first look, which reads nothing, is over.
    QMetaObject::Connection firstLook = QObject::connect(
        follower, &FolderFollower::lookedAtAll, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread.start();
    loop.exec();
    QObject::disconnect(firstLook);

    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::vector<double> times;
    for (int i = 0; i < kChanges; ++i) {
        double part = 0;
        const double fraction = std::modf(0.618034 * (i + 1), &part);
        QEventLoop pause;
        QTimer::singleShot(int(fraction * lookSeconds * 1000), &pause, &QEventLoop::quit);
        pause.exec();
        expected = "c" + QByteArray::number(i * 1637 % kFiles) + ".DGR";
        criarArquivoDeCliente(written + '/' + expected, i + 1);
        sinceChange.start();
        giveUp.start(60000);
        loop.exec();
        times.push_back(double(sinceChange.nsecsElapsed()) / 1e9);
    }
    stop->store(true);
    thread.quit();
    thread.wait();
    return {*std::max_element(times.begin(), times.end()), median(times)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir local;
    QByteArray written;
    QByteArray seen;
    if (argc == 3) {
        written = QByteArray(argv[1]) + "/olhar-quadro";
        seen = QByteArray(argv[2]) + "/olhar-quadro";
    } else {
        written = seen = local.path().toLocal8Bit();
    }
    QDir().mkpath(QString::fromLocal8Bit(written));
    criarArquivosDeClientes(written, kFiles);

    Known known;
    for (int n = 0; n < kFiles; ++n) {
        const QByteArray name = "c" + QByteArray::number(n) + ".DGR";
        const std::optional<Identidade> identity = identidadeDe(seen + '/' + name);
        if (!identity) {
            std::fprintf(stderr, "%s/%s não se vê\n", seen.constData(), name.constData());
            return 1;
        }
        known.insert(name, {*identity, 0});
    }

    statOfEveryName(seen); // the same caches for both
    std::vector<double> looks, stats;
    for (int i = 0; i < kRounds; ++i) {
        stats.push_back(statOfEveryName(seen));
        looks.push_back(look(seen, known));
    }
    const double l = median(looks);
    const double s = median(stats);
    std::printf("uma olhada em %d arquivos sem mudança (%s): quadro %.1f ms, stat de cada nome "
                "%.1f ms, razão %.2f (limite 1.5)\n",
                kFiles, argc == 3 ? "pela montagem" : "disco local", l * 1e3, s * 1e3, l / s);
    std::fflush(stdout);
    const auto [longest, middle] = timeToShow(written, seen, known, std::max(l, 2.0));
    std::printf("um arquivo regravado %s aparece em no máximo %.1f s (mediana %.1f s; "
                "prometido 5 s; uma olhada leva %.1f s)\n",
                argc == 3 ? "no servidor" : "na pasta", longest, middle, l);
    if (argc == 3)
        QDir(QString::fromLocal8Bit(written)).removeRecursively();
    return l / s <= 1.5 ? 0 : 1;
}
