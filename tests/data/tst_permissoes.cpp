#include "data/ArquivoDados.h"
#include "data/KnownContent.h"
#include "platform/runtime/Failures.h"
#include "tests/support/core/Nobody.h"
#include "tests/support/core/PermissionRestorer.h"
#include "tests/support/data/RecordFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace RecordFiles;

namespace {

// What a row does to the file: each of the three calls that reach the disk.
using Operation = void (*)(const QString& path);

void readRecord(const QString& path)
{
    TRegistroCliente r = filled('n');
    QVERIFY(LerArquivo(path, r));
    QCOMPARE(bytesOf(r), QByteArray(1212, 'v'));
}

void saveRecord(const QString& path)
{
    GravarArquivo(path, filled('n'));
}

void createEmptyFile(const QString& path)
{
    CriarArquivoVazio(path);
}

const QFile::Permissions kSomenteLeitura =
    QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kPastaSomenteLeitura =
    kSomenteLeitura | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;

} // namespace

Q_DECLARE_METATYPE(Operation)

Q_DECLARE_METATYPE(KnownContent::Obstacle)

class TestPermissoes : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PermissionRestorer> m_folderPermissions;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString folder() const { return path(QStringLiteral("somente-leitura")); }

private slots:
    void initTestCase()
    {
        QTemporaryDir probeDir;
        QVERIFY(probeDir.isValid());
        const QString probe = probeDir.filePath(QStringLiteral("sonda"));
        QVERIFY(writeFile(probe, QByteArray("x")));
        QVERIFY(QFile::setPermissions(probe, kSomenteLeitura));
        QFile f(probe);
        if (f.open(QIODevice::WriteOnly))
            QSKIP("this user may write a read-only file, so permissions cannot be tested");
    }

    // A writable folder holding a read-only data file and a read-only folder
    // with a writable data file in it, reached also through a link.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(writeFile(path(QStringLiteral("guarded.DGR")), QByteArray(1212, 'v')));
        QVERIFY(QFile::setPermissions(path(QStringLiteral("guarded.DGR")), kSomenteLeitura));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("somente-leitura")));
        QVERIFY(writeFile(folder() + QStringLiteral("/cliente.DGR"), QByteArray(1212, 'v')));
        QVERIFY(QFile::link(folder() + QStringLiteral("/cliente.DGR"), path("atalho.DGR")));
        m_folderPermissions = std::make_unique<PermissionRestorer>(folder());
        QVERIFY(QFile::setPermissions(folder(), kPastaSomenteLeitura));
    }

    void cleanup()
    {
        m_folderPermissions.reset();
        m_dir.reset();
    }

    // A file the user may read but not write opens: reading never asks for
    // the right to write. Saving it or emptying it is refused.
    void aReadOnlyFileOpensAndRefusesWrites_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("refused");
        QTest::newRow("read") << &readRecord << false;
        QTest::newRow("save") << &saveRecord << true;
        QTest::newRow("create empty") << &createEmptyFile << true;
    }
    void aReadOnlyFileOpensAndRefusesWrites()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, refused);
        const QString file = path(QStringLiteral("guarded.DGR"));
        const QStringList before = entries(m_dir->path());
        QVERIFY(ArquivoExiste(file));
        try {
            operation(file);
            QVERIFY2(!refused, "no EInOutError");
        } catch (const EInOutError& e) {
            QVERIFY2(refused, qPrintable(e.message()));
            QCOMPARE(e.path(), file);
        }
        QCOMPARE(readFile(file), QByteArray(1212, 'v'));
        QCOMPARE(QFile::permissions(file), kSomenteLeitura);
        QCOMPARE(entries(m_dir->path()), before);
    }

    void aReadOnlyFolderRefusesNewFiles_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("save a new file") << &saveRecord;
        QTest::newRow("create a new file") << &createEmptyFile;
    }
    void aReadOnlyFolderRefusesNewFiles()
    {
        QFETCH(Operation, operation);
        const QStringList outerBefore = entries(m_dir->path());
        const QStringList innerBefore = entries(folder());
        QVERIFY_THROWS_EXCEPTION(EInOutError, operation(folder() + QStringLiteral("/novo.DGR")));
        QCOMPARE(readFile(folder() + QStringLiteral("/cliente.DGR")), QByteArray(1212, 'v'));
        QVERIFY(QFileInfo(path(QStringLiteral("atalho.DGR"))).isSymLink());
        QCOMPARE(entries(m_dir->path()), outerBefore);
        QCOMPARE(entries(folder()), innerBefore);
    }

    // A shop's shared folder: the file may be written, the folder may not.
    // The file itself takes the record, as the old program's write did.
    void aWritableFileInAReadOnlyFolderTakesTheRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("directly") << QStringLiteral("somente-leitura/cliente.DGR");
        QTest::newRow("through a link into it") << QStringLiteral("atalho.DGR");
    }
    void aWritableFileInAReadOnlyFolderTakesTheRecord()
    {
        QFETCH(QString, name);
        const QString file = folder() + QStringLiteral("/cliente.DGR");
        const QStringList outerBefore = entries(m_dir->path());
        const QStringList innerBefore = entries(folder());
        QVERIFY(writeFile(file, QByteArray(1300, 'v')));
        GravarArquivo(path(name), filled('n'));
        QCOMPARE(readFile(file), bytesOf(filled('n')));
        QVERIFY(QFileInfo(path(QStringLiteral("atalho.DGR"))).isSymLink());
        QCOMPARE(entries(m_dir->path()), outerBefore);
        QCOMPARE(entries(folder()), innerBefore);
    }

    // A file the user may write but not read: opening it fails, and Save
    // asks first, since the window shows nothing of what it holds; once this
    // window has saved it, Save writes over it without a question, as the
    // old program did: no one with these rights can have read it since.
    void aFileThatCannotBeReadAsksUntilThisWindowSavedIt_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<KnownContent::Obstacle>("found");
        QTest::newRow("never read: asked first") << false << KnownContent::Obstacle::NotRead;
        QTest::newRow("its own earlier save") << true << KnownContent::Obstacle::None;
    }
    void aFileThatCannotBeReadAsksUntilThisWindowSavedIt()
    {
        QFETCH(bool, savedBefore);
        QFETCH(KnownContent::Obstacle, found);
        const QString file = path(QStringLiteral("cego.DGR"));
        QVERIFY(writeFile(file, QByteArray(1212, 'v')));
        QVERIFY(QFile::setPermissions(file, QFile::WriteOwner | QFile::WriteUser));
        KnownContent known;
        TRegistroCliente r = filled('n');
        QVERIFY_THROWS_EXCEPTION(EInOutError, known.read(file, r));
        if (savedBefore) {
            GravarArquivo(file, filled('a'));
            known.remember(file, filled('a'));
        }
        QCOMPARE(known.obstacleTo(file, KnownContent::Check::SinceRead).obstacle, found);
        GravarArquivo(file, filled('b'));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readFile(file), bytesOf(filled('b')));
    }
};

int main(int argc, char* argv[])
{
    // The whole test process becomes "nobody" before it starts.
    if (::geteuid() == 0 && !becomeNobody()) {
        std::perror("could not become an unprivileged user");
        return 1;
    }
    TestPermissoes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_permissoes.moc"
