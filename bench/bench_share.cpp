// One save of the main window (Ctrl+S with a current name: the check that no
// other counter wrote the file, then the record written) into a folder on the
// shop's Samba share, against the same save into a folder of the same server
// reached through sshfs, side by side in one run. The folders are given on
// the command line: scripts/test-share.sh mounts them (tests/share/sharehost.py).
// Then, on every mount, in a small folder and in one of 10,000 jobs: the save
// as one step under its lock against the same look and write without it.
// Prints each ratio; fails when one is over its bound.
#include "forms/Tipolux1.h"

#include "bench/BenchFolders.h"
#include "data/ArquivoDados.h"
#include "data/KnownContent.h"
#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/FileDialogs.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kBound = 2.0;
constexpr double kLockBound = 1.2;
constexpr int kJobs = 10000;
constexpr int kRounds = 7;
constexpr int kSaves = 5;

// One window with a job opened in `folder`, saved over and over. Each has a
// file of its own: two mounts may reach the same folder of the server.
struct Counter {
    Counter(const QString& folder, int number)
        : file(QDir(folder).filePath(QStringLiteral("BENCH%1.DGR").arg(number)))
    {
        TRegistroCliente record{};
        gravarTextoNoSlot(record, SlotNome, QStringLiteral("Maria Souza"));
        GravarArquivo(file, record);
        form.OpenDialog1->FileName = file;
        form.CaminhoArquivo = file;
        form.AbrirArquivo();
    }
    // Median time of one save, in milliseconds, over kSaves saves.
    double save()
    {
        return timed([this] { form.SBSalvarClick(); });
    }
    // The same for the data file's write alone, to tell the window's share.
    double write()
    {
        return timed([this] { GravarArquivo(file, form.Registro); });
    }
    template <typename Work> static double timed(Work work)
    {
        std::vector<double> times;
        for (int i = 0; i < kSaves; ++i) {
            QElapsedTimer clock;
            clock.start();
            work();
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
    QString file;
    TFormTipolux form;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One job saved by a window's data calls, with and without the lock.
struct LockedJob {
    // Each mount saves a file of its own: they all reach the same folders.
    LockedJob(const QString& folder, int mount)
        : where(folder), file(folder + QStringLiteral("/TRAVA%1.DGR").arg(mount))
    {
        gravarTextoNoSlot(record, SlotNome, QStringLiteral("Maria Souza"));
        GravarArquivo(file, record);
        TRegistroCliente read{};
        known.read(file, read);
    }
    // The look and the write as the window did them before the lock.
    double unlocked()
    {
        return Counter::timed([this] {
            if (known.obstacleTo(file, KnownContent::Check::SinceRead).obstacle ==
                KnownContent::Obstacle::None)
                GravarArquivo(file, record);
            known.remember(file, record);
        });
    }
    double locked()
    {
        return Counter::timed([this] { known.save(file, record, KnownContent::Check::SinceRead); });
    }
    QString where;
    QString file;
    TRegistroCliente record{};
    KnownContent known;
};

// A folder of the server's own disk for the jobs, as the share's user left them.
QString serverFolder(const QByteArray& server, const char* name, int jobs)
{
    const QByteArray folder = server + '/' + name;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    criarArquivosDeClientes(folder, jobs);
    // The share's user (nobody) owns what counters wrote.
    constexpr uid_t kShareUser = 65534;
    [[maybe_unused]] const int owned = ::chown(folder.constData(), kShareUser, kShareUser);
    for (int n = 0; n < jobs; ++n) {
        [[maybe_unused]] const int done = ::chown(
            (folder + "/c" + QByteArray::number(n) + ".DGR").constData(), kShareUser, kShareUser);
    }
    return QString::fromLocal8Bit(name);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SSHFS_FOLDER SAMBA_FOLDER...\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Counter baseline(QString::fromLocal8Bit(argv[1]), 1);
    std::vector<std::unique_ptr<Counter>> shares;
    for (int i = 2; i < argc; ++i)
        shares.push_back(std::make_unique<Counter>(QString::fromLocal8Bit(argv[i]), i));

    // Interleaved rounds, so a slow moment of the machine weighs on all alike.
    std::vector<double> base;
    std::vector<std::vector<double>> times(shares.size());
    std::vector<std::vector<double>> writes(shares.size() + 1);
    for (int round = 0; round < kRounds; ++round) {
        base.push_back(baseline.save());
        writes[0].push_back(baseline.write());
        for (std::size_t s = 0; s < shares.size(); ++s) {
            times[s].push_back(shares[s]->save());
            writes[s + 1].push_back(shares[s]->write());
        }
    }
    bool within = true;
    std::printf("a save through sshfs: %.2f ms (the data file's write alone %.2f ms)\n",
                median(base), median(writes[0]));
    for (std::size_t s = 0; s < shares.size(); ++s) {
        const double ratio = median(times[s]) / median(base);
        within = within && ratio <= kBound;
        // The write alone (a new file, written, renamed over the old) is the
        // least any save that can never leave half a record must do: its
        // ratio tells what of the save's is the client's own cost.
        std::printf("a save on %s: %.2f ms, ratio %.2f (bound %.0f); the data file's write "
                    "alone %.2f ms, ratio %.2f\n",
                    argv[s + 2], median(times[s]), ratio, kBound, median(writes[s + 1]),
                    median(writes[s + 1]) / median(writes[0]));
    }
    for (const auto& share : shares)
        QFile::remove(share->file);
    QFile::remove(baseline.file);

    // The folders on the server itself, reached through each mount, which
    // all show the server's folder at their root.
    const QByteArray server = qgetenv("SHARE_SERVER_DIR");
    std::vector<QString> folders{QStringLiteral("bench-trava")};
    if (!server.isEmpty()) {
        serverFolder(server, "bench-trava", 0);
        folders.push_back(serverFolder(server, "bench-trava-10000", kJobs));
    } else {
        std::printf("(SHARE_SERVER_DIR is not set: no folder of %d jobs)\n", kJobs);
    }
    std::vector<std::unique_ptr<LockedJob>> jobs;
    for (int i = 1; i < argc; ++i) {
        for (const QString& folder : folders) {
            const QString path = QString::fromLocal8Bit(argv[i]) + '/' + folder;
            QDir().mkpath(path);
            jobs.push_back(std::make_unique<LockedJob>(path, i));
        }
    }
    std::vector<std::vector<double>> without(jobs.size());
    std::vector<std::vector<double>> with(jobs.size());
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            without[j].push_back(jobs[j]->unlocked());
            with[j].push_back(jobs[j]->locked());
        }
    }
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const double ratio = median(with[j]) / median(without[j]);
        within = within && ratio <= kLockBound;
        std::printf("the save under its lock in %s: %.2f ms, without it %.2f ms, ratio %.2f "
                    "(bound %.1f)\n",
                    qPrintable(jobs[j]->where), median(with[j]), median(without[j]), ratio,
                    kLockBound);
        QFile::remove(jobs[j]->file);
    }
    return within ? 0 : 1;
}
