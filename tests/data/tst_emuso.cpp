#include "data/EmUso.h"

#include "platform/runtime/NativeNames.h"
#include "tests/support/core/Nobody.h"
#include "tests/support/core/PermissionRestorer.h"
#include "tests/support/core/RawNames.h"
#include "tests/support/data/LockFiles.h"
#include "tests/support/data/RecordFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace LockFiles;
using namespace RecordFiles;
using namespace std::chrono_literals;

namespace {

// Whose lock a row writes by hand, as another counter's program would.
enum class Whose {
    OtherMachine,  // another machine: only the lock's age tells
    LiveProcess,   // a process of this machine that runs
    KilledProcess, // a process of this machine killed with kill -9
    ReusedNumber,  // a running process with the number of a dead owner
    BeforeRestart, // a process of this machine before it started again
    ThisProcess,   // this very process
};

QByteArray thisUser()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QByteArray(entry->pw_name) : QByteArray::number(::geteuid());
}

QByteArray sleeperProgram()
{
    return QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("sleep")));
}

} // namespace

Q_DECLARE_METATYPE(Whose)

// The lock beside an open job: its name and what it holds, who counts as
// still having the job open, and how one window's lock follows its job.
class TestEmUso : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QProcess m_sleeper; // a process of this machine that stays up
    QString job(const QString& name = QStringLiteral("CLIENTE.DGR")) const
    {
        return m_dir.filePath(name);
    }
    QString lockOf(const QString& name = QStringLiteral("CLIENTE.DGR")) const
    {
        return LockFiles::lockOf(job(name));
    }

    QByteArray lockBy(Whose owner)
    {
        switch (owner) {
        case Whose::OtherMachine:
            return lockText(otherMachine());
        case Whose::LiveProcess:
            return lockText(thisMachine(m_sleeper.processId()));
        case Whose::KilledProcess: {
            QProcess victim;
            victim.start(QString::fromLocal8Bit(sleeperProgram()), {QStringLiteral("600")});
            if (!victim.waitForStarted())
                return QByteArray();
            const QByteArray text = lockText(thisMachine(victim.processId()));
            ::kill(pid_t(victim.processId()), SIGKILL);
            victim.waitForFinished();
            return text;
        }
        case Whose::ReusedNumber: {
            LockFiles::Owner reused = thisMachine(m_sleeper.processId());
            reused.start = "1";
            return lockText(reused);
        }
        case Whose::BeforeRestart: {
            LockFiles::Owner before = thisMachine(m_sleeper.processId());
            before.boot = "b0b0b0b0-0000-4000-8000-000000000000";
            return lockText(before);
        }
        case Whose::ThisProcess:
            return lockText(thisMachine(QCoreApplication::applicationPid()));
        }
        return QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!sleeperProgram().isEmpty());
        m_sleeper.start(QString::fromLocal8Bit(sleeperProgram()), {QStringLiteral("600")});
        QVERIFY(m_sleeper.waitForStarted());
    }
    void cleanupTestCase()
    {
        m_sleeper.kill();
        m_sleeper.waitForFinished();
    }
    void cleanup()
    {
        for (const QString& name : entries(m_dir.path()))
            QFile::remove(m_dir.filePath(name));
    }

    // One lock beside the job, named after the job's own bytes (also a name
    // that is not UTF-8, from an old disk), saying who has it.
    void aWindowsJobHasOneLockSayingWhoHasIt_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("data file") << QByteArray("CLIENTE.DGR");
        QTest::newRow("no extension") << QByteArray("cliente antigo");
        QTest::newRow("Windows-1252 name") << QByteArray("JO\xC3O.DGR");
    }
    void aWindowsJobHasOneLockSayingWhoHasIt()
    {
        QFETCH(QByteArray, name);
        const QByteArray folder = QFile::encodeName(m_dir.path());
        const QByteArray path = folder + '/' + name;
        const QByteArray lock = folder + "/." + name + ".tipolux-em-uso";
        const QString decoded = NativeNames::decode(path);
        QVERIFY(RawNames::createFile(path, QByteArray(1212, 'a')));
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        {
            EmUso emUso;
            emUso.tomar(decoded);
            emUso.esperar();
            QCOMPARE(arquivoEmUso(decoded), NativeNames::decode(lock));
            QCOMPARE(RawNames::entries(folder),
                     (QList<QByteArray>{"." + name + ".tipolux-em-uso", name}));
            QFile file(QString::fromLocal8Bit(lock));
            QByteArray text;
            {
                const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
                QVERIFY(fd >= 0);
                QVERIFY(file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
                text = file.readAll();
            }
            QVERIFY2(text.startsWith("tipolux-em-uso 1\n"), text.constData());
            QVERIFY(text.contains(
                "\npid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            QVERIFY(text.contains("\nuser=" + thisUser() + '\n'));
            QVERIFY(text.contains("\nhost=" + QSysInfo::machineHostName().toUtf8() + '\n'));
            QVERIFY(text.contains("\nprogram=tst_emuso\n"));
            const QByteArray since = text.mid(text.indexOf("\nsince=") + 7, 20);
            const QDateTime opened = QDateTime::fromString(QString::fromLatin1(since), Qt::ISODate);
            QVERIFY2(opened >= before && opened <= QDateTime::currentDateTimeUtc(),
                     since.constData());
            // This process's own lock is nobody else's.
            QVERIFY(!outroComAberto(decoded));
        }
        QCOMPARE(RawNames::entries(folder), QList<QByteArray>{name});
        QVERIFY(::unlink(path.constData()) == 0);
    }

    // Whoever else's lock counts while its owner may still have the job
    // open; a dead owner's, a broken one and this process's own never do.
    // A window taking the job writes its own over every lock that does not
    // count, and leaves one that does as it was.
    void aLockCountsOnlyWhileItsOwnerLives_data()
    {
        QTest::addColumn<Whose>("owner");
        QTest::addColumn<int>("age"); // seconds since the lock was last refreshed
        QTest::addColumn<bool>("counts");
        QTest::newRow("other machine, just refreshed") << Whose::OtherMachine << 0 << true;
        QTest::newRow("other machine, 4 minutes") << Whose::OtherMachine << 4 * 60 << true;
        QTest::newRow("other machine, 6 minutes") << Whose::OtherMachine << 6 * 60 << false;
        QTest::newRow("other machine, a day old") << Whose::OtherMachine << 24 * 3600 << false;
        QTest::newRow("other machine's clock an hour ahead")
            << Whose::OtherMachine << -3600 << false;
        QTest::newRow("live process, not refreshed for hours")
            << Whose::LiveProcess << 5 * 3600 << true;
        QTest::newRow("process killed with kill -9") << Whose::KilledProcess << 0 << false;
        QTest::newRow("its number now another process's") << Whose::ReusedNumber << 0 << false;
        QTest::newRow("from before the machine restarted") << Whose::BeforeRestart << 0 << false;
        QTest::newRow("this process") << Whose::ThisProcess << 0 << false;
    }
    void aLockCountsOnlyWhileItsOwnerLives()
    {
        QFETCH(Whose, owner);
        QFETCH(int, age);
        QFETCH(bool, counts);
        const QByteArray text = lockBy(owner);
        QVERIFY(!text.isEmpty());
        QVERIFY(writeFile(lockOf(), text));
        QVERIFY(backdate(lockOf(), age));

        const std::optional<QuemAbriu> outro = outroComAberto(job());
        QCOMPARE(bool(outro), counts);
        if (outro) {
            QCOMPARE(outro->usuario, QString::fromLatin1(kUser));
            QCOMPARE(outro->nome, QString::fromLatin1(kName));
            QCOMPARE(outro->maquina, QString::fromLatin1(kHost));
            QCOMPARE(outro->programa, QStringLiteral("tipolux"));
            QCOMPARE(outro->desde, QDateTime(QDate(2027, 1, 4), QTime(9, 30), Qt::UTC));
        }

        EmUso emUso;
        emUso.tomar(job());
        emUso.esperar();
        const QByteArray after = readFile(lockOf());
        if (counts) {
            QCOMPARE(after, text);
        } else {
            QVERIFY2(after.contains(
                         "\npid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n'),
                     after.constData());
            QVERIFY(after.contains("\nuser=" + thisUser() + '\n'));
        }
    }

    // What is not a lock counts for nothing and is never waited on.
    void whatIsNotALockIsNoLock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\xff garbage\n", 11);
        QTest::newRow("another program's lock") << QByteArray("12345\nsoffice\nbalcao-2\n");
        QTest::newRow("header only") << QByteArray("tipolux-em-uso 1\n");
        QTest::newRow("no process number")
            << QByteArray("tipolux-em-uso 1\nuser=joana\nhost=balcao-2\n"
                          "since=2027-01-04T09:30:00Z\nmachine=0f0f\n");
        QTest::newRow("too long to be one") << lockText(otherMachine()) + QByteArray(8192, '#');
    }
    void whatIsNotALockIsNoLock()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFile(lockOf(), bytes));
        QVERIFY(!outroComAberto(job()));
    }

    // A pipe or a folder with the lock's name is not read (a pipe would
    // never answer), not removed and not written into.
    void aNameTakenByNoFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("folder") << false;
    }
    void aNameTakenByNoFileIsLeftAlone()
    {
        QFETCH(bool, pipe);
        const QByteArray lock = QFile::encodeName(lockOf());
        if (pipe)
            QCOMPARE(::mkfifo(lock.constData(), 0644), 0);
        else
            QVERIFY(QDir().mkdir(lockOf()));
        QVERIFY(!outroComAberto(job()));
        {
            EmUso emUso;
            emUso.tomar(job());
            emUso.esperar();
        }
        struct stat info {};
        QCOMPARE(::lstat(lock.constData(), &info), 0);
        QCOMPARE(S_ISFIFO(info.st_mode), pipe);
        QCOMPARE(S_ISDIR(info.st_mode), !pipe);
        if (pipe)
            QFile::remove(lockOf());
        else
            QDir().rmdir(lockOf());
    }

    // The lock goes with the job the window has: opening another job moves
    // it, New removes it, closing the window removes it.
    void theLockFollowsTheWindowsJob()
    {
        const QString other = QStringLiteral("OUTRO.DGR");
        auto emUso = std::make_unique<EmUso>();
        emUso->tomar(job());
        emUso->esperar();
        QVERIFY(QFile::exists(lockOf()));
        emUso->tomar(job(other));
        emUso->esperar();
        QVERIFY(!QFile::exists(lockOf()));
        QVERIFY(QFile::exists(lockOf(other)));
        emUso->largar();
        emUso->esperar();
        QCOMPARE(entries(m_dir.path()), QStringList());
        emUso->tomar(job());
        emUso->esperar();
        emUso.reset();
        QCOMPARE(entries(m_dir.path()), QStringList());
    }

    // Another counter's lock is never removed by this window, which takes
    // the lock once that counter has left, and keeps its own lock fresh.
    void theOwnerKeepsItsLockFreshAndTakesItWhenTheOtherLeaves()
    {
        const QByteArray others = lockBy(Whose::OtherMachine);
        QVERIFY(writeFile(lockOf(), others));
        EmUso emUso(50ms);
        emUso.tomar(job());
        emUso.esperar();
        QTest::qWait(200);
        QCOMPARE(readFile(lockOf()), others);

        QVERIFY(QFile::remove(lockOf()));
        QTRY_VERIFY(readFile(lockOf()).contains(
            "\npid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n'));

        QVERIFY(backdate(lockOf(), 10 * 60));
        QTRY_VERIFY(
            std::abs(QFileInfo(lockOf()).lastModified().secsTo(QDateTime::currentDateTime())) < 60);
    }

    // Where no lock can be written, the job simply has none.
    void aFolderThatCannotBeWrittenGetsNoLock()
    {
        const QString folder = m_dir.filePath(QStringLiteral("somente-leitura"));
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + QStringLiteral("/CLIENTE.DGR");
        QVERIFY(writeFile(file, QByteArray(1212, 'a')));
        const PermissionRestorer restore(folder);
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        {
            EmUso emUso;
            emUso.tomar(file);
            emUso.esperar();
            QCOMPARE(entries(folder), QStringList{QStringLiteral("CLIENTE.DGR")});
            QVERIFY(!outroComAberto(file));
        }
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().rmdir(folder));
    }
};

int main(int argc, char* argv[])
{
    // Root writes into any folder: the test runs as "nobody".
    if (::geteuid() == 0 && !becomeNobody()) {
        std::perror("could not become an unprivileged user");
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestEmUso test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_emuso.moc"
