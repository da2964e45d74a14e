// Lists one mounted SMB folder over SMB from several threads at once, each
// with a connection of its own, again and again, and says on its output
// whether every listing came back whole:
//     listed THREADS ROUNDS ENTRIES    every listing had ENTRIES entries
//     differed                        some listing had another count
//     unlisted                        the folder could not be listed
// A library whose calls step on each other between threads ends the
// process instead (its heap corrupted).
//
// Usage: smb_threads_probe FOLDER

#include "platform/smbshare/SmbFolderListing.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: smb_threads_probe FOLDER\n");
        return 2;
    }
    constexpr int kThreads = 6;
    constexpr int kRounds = 20;
    const QByteArray folder(argv[1]);
    const std::optional<QList<SmbConnection::Entry>> first = listOverSmb(folder);
    if (!first) {
        std::printf("unlisted\n");
        return 1;
    }
    std::atomic_bool differed = false;
    std::atomic_bool unlisted = false;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([&] {
            for (int round = 0; round < kRounds; ++round) {
                const std::optional<QList<SmbConnection::Entry>> entries = listOverSmb(folder);
                if (!entries)
                    unlisted = true;
                else if (entries->size() != first->size())
                    differed = true;
            }
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        thread->wait();
    if (unlisted)
        std::printf("unlisted\n");
    else if (differed)
        std::printf("differed\n");
    else
        std::printf("listed %d %d %lld\n", kThreads, kRounds,
                    static_cast<long long>(first->size()));
    return unlisted || differed ? 1 : 0;
}
