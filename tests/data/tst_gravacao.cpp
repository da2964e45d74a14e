#include "data/ArquivoDados.h"
#include "data/KnownContent.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"
#include "tests/support/core/FileKeepsakes.h"
#include "tests/support/core/Nobody.h"
#include "tests/support/core/RawNames.h"
#include "tests/support/data/RecordFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RecordFiles;

namespace {

QByteArray native(const QString& path)
{
    return NativeNames::encode(path);
}

// The node itself, not what it points to: type, identity, size and times.
QString theNode(const QByteArray& path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("mode %1 dev %2 ino %3 rdev %4 size %5 mtime %6.%7")
        .arg(info.st_mode, 0, 8)
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_rdev)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

QByteArrayList rawEntries(const QString& folder)
{
    return RawNames::entries(native(folder));
}

// Saves as "nobody" in a child process: true when that save went through.
bool nobodySaves(const QString& file, char byte)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!becomeNobody())
            ::_exit(2);
        try {
            GravarArquivo(file, filled(byte));
        } catch (const EInOutError&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A call that reaches the disk with the file's name; a read fills the record.
using Operation = void (*)(const QString& path, TRegistroCliente& record);

// Puts under `name` something that is no data file, itself or as a link to
// `other`; gives what a link points at, empty for no link.
struct Node {
    bool made = false;
    QByteArray target;
};
using NodeMaker = Node (*)(const QByteArray& name, const QByteArray& other);

Node linkTo(const QByteArray& target, const QByteArray& name, bool targetMade)
{
    return {targetMade && ::symlink(target.constData(), name.constData()) == 0, target};
}

Node device(const QByteArray& name, mode_t type, dev_t number)
{
    return {::mknod(name.constData(), type | 0666, number) == 0, {}};
}

} // namespace

Q_DECLARE_METATYPE(Keepsake)
Q_DECLARE_METATYPE(NodeMaker)
Q_DECLARE_METATYPE(Operation)

class TestGravacao : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Each row gives the file something that a replacement by a new file
    // would lose; the save must keep it, also the window's save, whose new
    // file is made inside its lock's folder. A colleague who could save
    // before the save must still be able to.
    void savingKeepsWhatTheFileIs_data()
    {
        QTest::addColumn<Keepsake>("keepsake");
        QTest::addColumn<bool>("colleagueSaves");
        QTest::addColumn<bool>("underTheLock");
        const struct {
            const char* name;
            Keepsake keepsake;
            bool colleagueSaves;
        } rows[] = {
            {"a second name (hard link)", &secondName, false},
            {"an extended attribute", &extendedAttribute, false},
            {"an ACL grant to a colleague", &aclGrant, true},
            {"a colleague's file, saved by root", &colleaguesOwnership, true},
            {"set-user, set-group and sticky bits", &specialModeBits, false},
        };
        for (const auto& row : rows) {
            for (const bool locked : {false, true}) {
                QTest::addRow("%s%s", row.name, locked ? ", the window's save" : "")
                    << row.keepsake << row.colleagueSaves << locked;
            }
        }
    }
    void savingKeepsWhatTheFileIs()
    {
        QFETCH(Keepsake, keepsake);
        QFETCH(bool, colleagueSaves);
        QFETCH(bool, underTheLock);
        const QString file = path(QStringLiteral("cliente.DGR"));
        const QString second = path(QStringLiteral("segundo.DGR"));
        // Longer than a record: the save cuts what follows it.
        QVERIFY(writeFile(file, QByteArray(1300, 'o')));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
        const QString unsupported = keepsake(file, second);
        if (!unsupported.isEmpty())
            QSKIP(qPrintable(unsupported));
        const QString before = whatTheFileIs(file);
        const QStringList namesBefore = entries(m_dir->path());
        struct stat old;
        QCOMPARE(::stat(native(file).constData(), &old), 0);

        if (underTheLock) {
            // The bytes after the record are asked about first.
            KnownContent known;
            const KnownContent::SaveOutcome found =
                known.save(file, filled('n'), KnownContent::Check::HeldNow);
            QCOMPARE(found.obstacle, KnownContent::Obstacle::Longer);
            known.accept(file, found);
            QVERIFY(known.save(file, filled('n'), KnownContent::Check::HeldNow).saved);
        } else {
            GravarArquivo(file, filled('n'));
        }

        QCOMPARE(whatTheFileIs(file), before);
        QCOMPARE(readFile(file), bytesOf(filled('n')));
        // A second name still names the same file, which holds the new record.
        if (QFile::exists(second)) {
            struct stat now;
            QCOMPARE(::stat(native(second).constData(), &now), 0);
            QCOMPARE(now.st_ino, old.st_ino);
            QCOMPARE(readFile(second), bytesOf(filled('n')));
        }
        if (colleagueSaves && ::geteuid() == 0) {
            QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ExeOther));
            QVERIFY(nobodySaves(file, 'c'));
            QCOMPARE(readFile(file), bytesOf(filled('c')));
        }
        QCOMPARE(entries(m_dir->path()), namesBefore);
    }

    // Nothing here is a data file: a save must neither write into it, nor
    // wait on it, nor put a regular file in its place.
    void savingOverWhatIsNotARegularFileIsRefused_data()
    {
        QTest::addColumn<NodeMaker>("make");
        QTest::addColumn<bool>("needsRoot");
        QTest::newRow("named pipe") << NodeMaker([](const QByteArray& name, const QByteArray&) {
            return Node{::mkfifo(name.constData(), 0666) == 0, {}};
        }) << false;
        QTest::newRow("link to a named pipe")
            << NodeMaker([](const QByteArray& name, const QByteArray& other) {
                   return linkTo(other, name, ::mkfifo(other.constData(), 0666) == 0);
               })
            << false;
        QTest::newRow("folder") << NodeMaker([](const QByteArray& name, const QByteArray&) {
            return Node{::mkdir(name.constData(), 0777) == 0, {}};
        }) << false;
        QTest::newRow("link to a folder")
            << NodeMaker([](const QByteArray& name, const QByteArray& other) {
                   return linkTo(other, name, ::mkdir(other.constData(), 0777) == 0);
               })
            << false;
        QTest::newRow("dangling link")
            << NodeMaker([](const QByteArray& name, const QByteArray& other) {
                   return linkTo(other, name, true);
               })
            << false;
        QTest::newRow("link to the system's null device")
            << NodeMaker([](const QByteArray& name, const QByteArray&) {
                   return linkTo("/dev/null", name, true);
               })
            << false;
        QTest::newRow("character device")
            << NodeMaker([](const QByteArray& name, const QByteArray&) {
                   return device(name, S_IFCHR, makedev(1, 3));
               })
            << true;
        QTest::newRow("block device") << NodeMaker([](const QByteArray& name, const QByteArray&) {
            return device(name, S_IFBLK, makedev(7, 0));
        }) << true;
    }
    void savingOverWhatIsNotARegularFileIsRefused()
    {
        QFETCH(NodeMaker, make);
        QFETCH(bool, needsRoot);
        if (needsRoot && ::geteuid() != 0)
            QSKIP("making a device node needs root");
        const QByteArray name = native(path(QStringLiteral("cliente.DGR")));
        const Node node = make(name, native(path(QStringLiteral("outro"))));
        QVERIFY(node.made);
        const QString nodeBefore = theNode(name);
        const QString pointedAtBefore = theNode(node.target);
        const QStringList before = entries(m_dir->path());

        QElapsedTimer clock;
        clock.start();
        ::alarm(5); // a save that waits on a pipe ends the test here
        try {
            GravarArquivo(path(QStringLiteral("cliente.DGR")), filled('n'));
            ::alarm(0);
            QFAIL("no EInOutError");
        } catch (const EInOutError& e) {
            ::alarm(0);
            QCOMPARE(e.path(), path(QStringLiteral("cliente.DGR")));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(theNode(name), nodeBefore);
        QCOMPARE(theNode(node.target), pointedAtBefore);
        QCOMPARE(entries(m_dir->path()), before);
    }

    void readingOrCreatingOnANamedPipeReturnsAtOnce_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("read") << Operation(
            [](const QString& fifo, TRegistroCliente& record) { LerArquivo(fifo, record); });
        QTest::newRow("create empty")
            << Operation([](const QString& fifo, TRegistroCliente&) { CriarArquivoVazio(fifo); });
        // What a save compares with: a pipe holds no record, not an empty one.
        QTest::newRow("what the file holds now") << Operation(
            [](const QString& fifo, TRegistroCliente&) { KnownContent::current(fifo); });
        // What a save looks at under its lock: a pipe is no file it may write over.
        QTest::newRow("a save's look") << Operation([](const QString& fifo, TRegistroCliente&) {
            KnownContent().obstacleTo(fifo, KnownContent::Check::HeldNow);
        });
    }
    void readingOrCreatingOnANamedPipeReturnsAtOnce()
    {
        QFETCH(Operation, operation);
        const QString fifo = path(QStringLiteral("cliente.DGR"));
        QCOMPARE(::mkfifo(native(fifo).constData(), 0666), 0);
        const QString before = theNode(native(fifo));
        TRegistroCliente r = filled('w');
        ::alarm(5);
        QVERIFY_THROWS_EXCEPTION(EInOutError, operation(fifo, r));
        ::alarm(0);
        QCOMPARE(theNode(native(fifo)), before);
        QCOMPARE(bytesOf(r), bytesOf(filled('w')));
    }

    // What a save killed before its rename leaves is ours to remove, once it
    // is old enough that no save still running (here or at another counter)
    // can be writing it; nothing else is ever removed.
    void theNextSaveRemovesOnlyItsOwnOldLeftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("removed");
        const QString ours = QStringLiteral(".cliente.DGR.tipolux-a1B2c3");
        QTest::newRow("left long ago by a save of this file") << ours << kLongAgo << true;
        QTest::newRow("a save of this file still running") << ours << 0 << false;
        QTest::newRow("under an hour old") << ours << 50 * 60 << false;
        QTest::newRow("left by a save of another file")
            << ".outro.DGR.tipolux-a1B2c3" << kLongAgo << false;
        QTest::newRow("similar name of the user's")
            << ".cliente.DGR.tipolux-copia" << kLongAgo << false;
        QTest::newRow("not hidden") << "cliente.DGR.tipolux-a1B2c3" << kLongAgo << false;
    }
    void theNextSaveRemovesOnlyItsOwnOldLeftovers()
    {
        QFETCH(QString, name);
        QFETCH(int, age);
        QFETCH(bool, removed);
        const QString file = path(QStringLiteral("cliente.DGR"));
        QVERIFY(writeFile(file, bytesOf(filled('o'))));
        QVERIFY(writeFile(path(name), bytesOf(filled('t'))));
        QVERIFY(backdate(path(name), age));
        GravarArquivo(file, filled('n'));
        QCOMPARE(readFile(file), bytesOf(filled('n')));
        QCOMPARE(QFile::exists(path(name)), !removed);
    }

    // Names copied from old disks keep their Windows-1252 bytes; the file of
    // exactly those bytes is the one saved, read and created, never the
    // UTF-8 name that reads alike.
    void aNameInWindows1252BytesReachesItsOwnFile()
    {
        const QByteArray oldDisk("caf\xe9.DGR");
        const QByteArray utf8("caf\xc3\xa9.DGR");
        const QString file = path(NativeNames::decode(oldDisk));
        const QString utf8File = path(QString::fromUtf8(utf8));
        QVERIFY(writeFile(utf8File, bytesOf(filled('u'))));

        GravarArquivo(file, filled('n'));
        QCOMPARE(rawEntries(m_dir->path()), (QByteArrayList{utf8, oldDisk}));
        QVERIFY(ArquivoExiste(file));
        TRegistroCliente r = filled(0);
        QVERIFY(LerArquivo(file, r));
        QCOMPARE(bytesOf(r), bytesOf(filled('n')));
        GravarArquivo(file, filled('m'));
        CriarArquivoVazio(file);
        struct stat info;
        QCOMPARE(::stat(native(file).constData(), &info), 0);
        QCOMPARE(info.st_size, 0);
        QCOMPARE(rawEntries(m_dir->path()), (QByteArrayList{utf8, oldDisk}));
        QCOMPARE(readFile(utf8File), bytesOf(filled('u')));
        // The toolkit's own clean-up would not find this name.
        QCOMPARE(::unlink(native(file).constData()), 0);
    }
};

QTEST_APPLESS_MAIN(TestGravacao)
#include "tst_gravacao.moc"
