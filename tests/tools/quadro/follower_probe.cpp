// The board's follower on a folder, as the board runs it (on a thread of its
// own), telling on its output what it does, each line with the time of the
// system's monotonic clock in milliseconds, for a test script that changes
// the folder and measures:
//     listed-smb T N MS      the folder listed over SMB: N entries in MS ms
//                            (N is -1 where it is not on an SMB share)
//     listed-mount T N MS    the same folder listed through its mount
//     loaded T N MS          the board's loader read the N files in MS ms
//     ready T                after the folder's files are known
//     look-begin T / look-end T   each look at the whole folder
//     row T NAME NOME        a file read, with its Nome slot
//     gone T NAME            a name gone
//     situation T TEXT       the status line's text (empty: all is well)
// It runs until its standard input closes.
//
// Usage: quadro_follower_probe FOLDER

#include "platform/files/FolderWalk.h"
#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/SmbFolderListing.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/FolderFollower.h"
#include "tools/quadro/FolderLoader.h"

#include <QElapsedTimer>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void say(const char* what, const QByteArray& rest = {})
{
    std::printf("%s %lld%s%s\n", what, now(), rest.isEmpty() ? "" : " ", rest.constData());
    std::fflush(stdout);
}

void observe(const char* what)
{
    if (std::strcmp(what, "list") == 0)
        say("look-begin");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QByteArray folder = argv[1];
    // What a first open can list the folder in: over SMB, sizes and times
    // in one answer, and through the mount, the names alone.
    QElapsedTimer clock;
    clock.start();
    const auto overSmb = listOverSmb(folder);
    say("listed-smb", QByteArray::number(overSmb ? overSmb->size() : -1) + ' ' +
                          QByteArray::number(clock.elapsed()));
    clock.restart();
    int throughMount = 0;
    FolderWalk walk;
    walk.file = [&](const QByteArray&) { ++throughMount; };
    walk.run(NativeNames::decode(folder));
    say("listed-mount",
        QByteArray::number(throughMount) + ' ' + QByteArray::number(clock.elapsed()));

    // The board's first open: every file read by its loader, whose rows
    // give the follower the identities it starts from.
    QHash<QByteArray, FolderFollower::Known> known;
    {
        FolderLoader loader;
        QObject::connect(&loader, &FolderLoader::batch, &app, [&](const QList<Trabalho>& rows) {
            for (const Trabalho& t : rows)
                known.insert(t.nomeNativo(), {t.identidade(), 0});
        });
        QObject::connect(&loader, &FolderLoader::finished, &app, [&] { app.quit(); });
        clock.restart();
        loader.load(NativeNames::decode(folder), false);
        app.exec();
        say("loaded", QByteArray::number(known.size()) + ' ' + QByteArray::number(clock.elapsed()));
    }
    say("ready", QByteArray::number(known.size()));
    FileAccessProbe::install(observe);

    auto stop = std::make_shared<std::atomic_bool>(false);
    auto* follower = new FolderFollower(folder, false, std::move(known), stop);
    QThread thread;
    follower->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, follower, &FolderFollower::start);
    QObject::connect(&thread, &QThread::finished, follower, &QObject::deleteLater);
    QObject::connect(follower, &FolderFollower::changes, &app,
                     [](const QList<Trabalho>& read, const QList<QByteArray>& gone) {
                         for (const Trabalho& t : read)
                             say("row", t.nomeNativo() + ' ' + t.nome().toUtf8());
                         for (const QByteArray& name : gone)
                             say("gone", name);
                     });
    QObject::connect(follower, &FolderFollower::situation, &app,
                     [](const QString& text) { say("situation", text.toUtf8()); });
    // Told on the follower's own thread, as "look-begin" is: in the order
    // they happen.
    QObject::connect(
        follower, &FolderFollower::lookedAtAll, follower, [] { say("look-end"); },
        Qt::DirectConnection);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    thread.start();
    const int status = app.exec();
    *stop = true;
    thread.quit();
    thread.wait();
    FileAccessProbe::install(nullptr);
    return status;
}
