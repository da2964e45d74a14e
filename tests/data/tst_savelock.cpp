#include "data/ArquivoDados.h"
#include "data/KnownContent.h"
#include "data/SaveLock.h"
#include "platform/runtime/Failures.h"
#include "tests/support/data/RecordFiles.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace RecordFiles;

namespace {

using Obstacle = KnownContent::Obstacle;

const QString kJob = QStringLiteral("cliente.DGR");
const QString kLock = QStringLiteral(".cliente.DGR.tipolux-gravando");
const QString kLeftover = QStringLiteral(".cliente.DGR.tipolux-a1B2c3");
// Another job's hidden copy: no save of cliente.DGR touches it.
const QString kOthersCopy = QStringLiteral(".outro.DGR.tipolux-a1B2c3");

// How a child process ends, for its parent to count.
enum ChildEnd { Saved = 10, AskedFirst = 11, Failed = 12 };

QByteArray thisMachine()
{
    return QSysInfo::machineHostName().toUtf8();
}

// The name a save of `machine` and process `pid` started at `start` leaves
// inside its lock.
QByteArray holder(const QByteArray& machine, pid_t pid, const QByteArray& start)
{
    return machine + ' ' + QByteArray::number(pid) + ' ' + start + " feed";
}

// The number of a process that has ended: a child that exits at once.
pid_t aDeadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Waits for one byte on the descriptor; false at its end.
bool awaitByte(int fd)
{
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

int exitCodeOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

Q_DECLARE_METATYPE(KnownContent::Obstacle)

// One save of a job at a time, among processes as among counters: the lock
// beside the job, how a lock whose save is gone is broken, what a save that
// waited finds, and the hidden copies a save that died left behind.
class TestSaveLock : public QObject {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QByteArray native(const QString& name) const { return QFile::encodeName(path(name)); }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        QVERIFY(writeFile(path(kJob), bytesOf(filled('o'))));
    }
    void cleanup() { m_dir.reset(); }

    // The lock is there, saying who holds it, only while it is held; a save
    // leaves nothing of it, nor of its hidden copy, beside the job.
    void theLockIsHeldOnlyForTheSave()
    {
        {
            SaveLock lock(native(kJob));
            QCOMPARE(lock.take(), 0);
            QVERIFY(!lock.brokeAStaleOne());
            const QStringList inside =
                QDir(path(kLock)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QCOMPARE(inside.size(), 1);
            const QStringList fields = inside.first().split(' ');
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[0].toUtf8(), thisMachine());
            QCOMPARE(fields[1], QString::number(::getpid()));
        }
        QCOMPARE(entries(m_dir->path()), QStringList{kJob});

        KnownContent known;
        TRegistroCliente r;
        QVERIFY(known.read(path(kJob), r));
        QVERIFY(known.save(path(kJob), filled('n'), KnownContent::Check::SinceRead).saved);
        QCOMPARE(readFile(path(kJob)), bytesOf(filled('n')));
        QCOMPARE(entries(m_dir->path()), QStringList{kJob});
    }

    // A lock whose save is gone is no lock: the next save breaks it, saves,
    // and removes the hidden copy that save left (of any age: no other save
    // of the job can be using it), and nothing of another job.
    void aStaleLockIsBrokenAndItsLeftoverRemoved_data()
    {
        QTest::addColumn<QByteArray>("holder"); // empty: a lock without a name in it
        QTest::newRow("a process of this machine that ended")
            << holder(thisMachine(), aDeadProcess(), "1");
        QTest::newRow("a later process that took the same number")
            << holder(thisMachine(), 1, "999999999999");
        QTest::newRow("a save of this process that is over")
            << holder(thisMachine(), ::getpid(), "1");
        QTest::newRow("another machine's, unchanged for seconds")
            << holder("outra-maquina", 4242, "1");
        QTest::newRow("a lock that says nothing") << QByteArray();
    }
    void aStaleLockIsBrokenAndItsLeftoverRemoved()
    {
        QFETCH(QByteArray, holder);
        KnownContent known;
        TRegistroCliente r;
        QVERIFY(known.read(path(kJob), r));
        QVERIFY(QDir().mkpath(path(kLock) + '/' + QString::fromUtf8(holder)));
        for (const QString& name : {kLeftover, kOthersCopy})
            QVERIFY(writeFile(path(name), bytesOf(filled('x'))));

        QVERIFY(known.save(path(kJob), filled('n'), KnownContent::Check::SinceRead).saved);
        QCOMPARE(readFile(path(kJob)), bytesOf(filled('n')));
        QCOMPARE(entries(m_dir->path()), (QStringList{kOthersCopy, kJob}));
    }

    // Another process holds the lock and saves meanwhile, or writes nothing:
    // this save waits for it (a live process's lock is never broken), then
    // looks at the file again, so what the other save wrote asks first.
    void aHeldLockIsWaitedForAndTheFileLookedAtAgain_data()
    {
        QTest::addColumn<bool>("otherWrites");
        QTest::newRow("the other save writes the file") << true;
        QTest::newRow("the other save writes nothing") << false;
    }
    void aHeldLockIsWaitedForAndTheFileLookedAtAgain()
    {
        QFETCH(bool, otherWrites);
        KnownContent known;
        TRegistroCliente r;
        QVERIFY(known.read(path(kJob), r));
        int held[2];
        QCOMPARE(::pipe(held), 0);
        const pid_t other = ::fork();
        if (other == 0) {
            ::close(held[0]);
            {
                SaveLock lock(native(kJob));
                if (lock.take() != 0 || ::write(held[1], "h", 1) != 1)
                    ::_exit(Failed);
                // Long enough for the parent to be waiting; the outcome does
                // not depend on it.
                ::usleep(300000);
                if (otherWrites)
                    GravarArquivo(path(kJob), filled('b'));
            }
            ::_exit(Saved);
        }
        ::close(held[1]);
        QVERIFY(awaitByte(held[0]));
        ::close(held[0]);

        const KnownContent::SaveOutcome outcome =
            known.save(path(kJob), filled('n'), KnownContent::Check::SinceRead);
        QCOMPARE(exitCodeOf(other), int(Saved));
        QCOMPARE(outcome.saved, !otherWrites);
        QCOMPARE(outcome.obstacle, otherWrites ? Obstacle::Changed : Obstacle::None);
        QCOMPARE(readFile(path(kJob)), bytesOf(filled(otherWrites ? 'b' : 'n')));
        QCOMPARE(entries(m_dir->path()), QStringList{kJob});
    }

    // Two counters that opened the same job save it in the same instant,
    // again and again: each time one saves and the other finds the file
    // changed, to be asked; never do both write.
    void twoSavesInTheSameInstantNeverBothWrite()
    {
        constexpr int kRaces = 30;
        int silentLosses = 0;
        for (int race = 0; race < kRaces; ++race) {
            QVERIFY(writeFile(path(kJob), bytesOf(filled('o'))));
            int ready[2];
            int start[2];
            QCOMPARE(::pipe(ready), 0);
            QCOMPARE(::pipe(start), 0);
            pid_t counters[2];
            for (int c = 0; c < 2; ++c) {
                counters[c] = ::fork();
                if (counters[c] != 0)
                    continue;
                ::close(ready[0]);
                ::close(start[1]);
                KnownContent known;
                TRegistroCliente r;
                known.read(path(kJob), r);
                if (::write(ready[1], "r", 1) != 1)
                    ::_exit(Failed);
                // Both go when the parent closes the start pipe.
                awaitByte(start[0]);
                try {
                    const bool saved =
                        known
                            .save(path(kJob), filled(char('a' + c)), KnownContent::Check::SinceRead)
                            .saved;
                    ::_exit(saved ? Saved : AskedFirst);
                } catch (const EInOutError&) {
                    ::_exit(Failed);
                }
            }
            ::close(ready[1]);
            ::close(start[0]);
            QVERIFY(awaitByte(ready[0]) && awaitByte(ready[0]));
            ::close(start[1]);
            ::close(ready[0]);
            const int ends[2] = {exitCodeOf(counters[0]), exitCodeOf(counters[1])};
            silentLosses += ends[0] == Saved && ends[1] == Saved;
            QVERIFY2((ends[0] == Saved) != (ends[1] == Saved),
                     qPrintable(
                         QStringLiteral("race %1: %2 and %3").arg(race).arg(ends[0]).arg(ends[1])));
            QVERIFY(ends[0] == AskedFirst || ends[1] == AskedFirst);
            const char winner = ends[0] == Saved ? 'a' : 'b';
            QCOMPARE(readFile(path(kJob)), bytesOf(filled(winner)));
            QCOMPARE(entries(m_dir->path()), QStringList{kJob});
        }
        QCOMPARE(silentLosses, 0);
    }
};

QTEST_GUILESS_MAIN(TestSaveLock)
#include "tst_savelock.moc"
