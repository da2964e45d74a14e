#include "platform/files/Volumes.h"
#include "platform/runtime/NativeNames.h"
#include "platform/widgets/diskbrowser/TDirectoryListBox.h"
#include "platform/widgets/diskbrowser/TDriveComboBox.h"
#include "platform/widgets/diskbrowser/TFileListBox.h"
#include "tests/support/core/RawNames.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

// "café.DGR" twice, once in Windows-1252 and once in UTF-8, and a name
// with several Windows-1252 letters.
const QList<QByteArray> kNomes = {"caf\xe9.DGR", "caf\xc3\xa9.DGR", "CONCEI\xc7\xc3O.DGR"};
const QByteArray kPasta = "CONCEI\xc7\xc3O";

QByteArray contentOf(const QByteArray& path)
{
    QByteArray bytes(64, '\0');
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    return bytes.left(n < 0 ? 0 : n);
}

QByteArray currentDirectory()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray();
}

void doubleClick(QAbstractItemView& view, int row)
{
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

QStringList shown(const QAbstractItemView& view)
{
    QStringList rows;
    for (int i = 0; i < view.model()->rowCount(); ++i)
        rows << view.model()->index(i, 0).data().toString();
    return rows;
}

} // namespace

class TestForeignNames : public QObject {
    Q_OBJECT
    QStringList m_messages;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    QString m_startDir = QDir::currentPath();
    QTemporaryDir m_dir;
    QByteArray m_raiz = m_dir.path().toUtf8();

private slots:
    void initTestCase()
    {
        for (const QByteArray& nome : kNomes)
            QVERIFY(RawNames::createFile(m_raiz + '/' + nome, nome));
        QVERIFY(RawNames::createFolder(m_raiz + '/' + kPasta));
        QVERIFY(RawNames::createFolder(m_raiz + '/' + kPasta + "/sub"));
        QVERIFY(RawNames::createFile(m_raiz + '/' + kPasta + "/a.DGR", "dentro"));
    }
    void cleanupTestCase() { RawNames::removeAll(m_raiz); }
    void cleanup()
    {
        QDir::setCurrent(m_startDir);
        QCOMPARE(m_messages, QStringList());
    }

    // Each row reads as a person would read the name, and a double-click on
    // it names exactly the file it stands for, also where two names read alike.
    void fileListShowsEachNameAndOpensItsOwnFile()
    {
        TFileListBox list;
        list.setMask(QStringLiteral("*.DGR"));
        list.setDirectory(m_dir.path());
        list.show();
        QStringList readable = shown(list);
        readable.sort(Qt::CaseInsensitive);
        QCOMPARE(readable, (QStringList{"café.DGR", "café.DGR", "CONCEIÇÃO.DGR"}));
        QCOMPARE(list.items().size(), 3);

        QList<QByteArray> opened;
        for (int row = 0; row < 3; ++row) {
            doubleClick(list, row);
            const QByteArray path = NativeNames::encode(list.fileName());
            QVERIFY(path.startsWith(m_raiz + '/'));
            QCOMPARE(contentOf(path), path.mid(m_raiz.size() + 1));
            opened << path.mid(m_raiz.size() + 1);
        }
        std::sort(opened.begin(), opened.end());
        QList<QByteArray> expected = kNomes;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(opened, expected);
        QCOMPARE(RawNames::entries(m_raiz).size(), 4);
    }

    void directoryListShowsAndEntersAForeignFolder()
    {
        TDirectoryListBox pastas;
        pastas.setDrive(m_dir.path());
        pastas.show();
        QCOMPARE(shown(pastas), (QStringList{m_dir.path(), "CONCEIÇÃO"}));

        doubleClick(pastas, 1);
        QCOMPARE(NativeNames::encode(pastas.directory()), m_raiz + '/' + kPasta);
        QCOMPARE(currentDirectory(), m_raiz + '/' + kPasta);
        QCOMPARE(shown(pastas), (QStringList{m_dir.path(), "CONCEIÇÃO", "sub"}));

        doubleClick(pastas, 2);
        QCOMPARE(NativeNames::encode(pastas.directory()), m_raiz + '/' + kPasta + "/sub");
        doubleClick(pastas, 1);
        QCOMPARE(currentDirectory(), m_raiz + '/' + kPasta);

        TFileListBox arquivos;
        arquivos.show();
        arquivos.setDirectory(pastas.directory());
        QCOMPARE(arquivos.items(), QStringList{"a.DGR"});
        doubleClick(arquivos, 0);
        QCOMPARE(contentOf(NativeNames::encode(arquivos.fileName())), QByteArray("dentro"));
    }

    // The program started inside such a folder: every list starts there.
    void listsStartInAForeignCurrentFolder()
    {
        QCOMPARE(::chdir((m_raiz + '/' + kPasta).constData()), 0);
        TFileListBox arquivos;
        TDirectoryListBox pastas;
        TDriveComboBox drives;
        QCOMPARE(NativeNames::encode(arquivos.directory()), m_raiz + '/' + kPasta);
        QCOMPARE(NativeNames::encode(pastas.directory()), m_raiz + '/' + kPasta);
        arquivos.show();
        pastas.show();
        QCOMPARE(arquivos.items(), QStringList{"a.DGR"});
        QCOMPARE(shown(pastas).last(), QStringLiteral("sub"));
        QVERIFY(m_dir.path().startsWith(drives.drive()));
    }

    void mountPointsKeepTheirBytes()
    {
        const QList<Mount> mounts =
            parseMountInfo("21 1 8:17 / /media/CONCEI\\307\\303O rw - vfat /dev/sdb1 rw\n"
                           "22 1 8:33 / /media/caf\xc3\xa9 rw - vfat /dev/sdc1 rw\n");
        QCOMPARE(mounts.size(), 2);
        QCOMPARE(NativeNames::encode(mounts[0].mountPoint), QByteArray("/media/CONCEI\xc7\xc3O"));
        QCOMPARE(mounts[1].mountPoint, QStringLiteral("/media/café"));

        TDriveComboBox drives;
        drives.setDrives(mounts);
        QCOMPARE(drives.itemText(0), QStringLiteral("/media/CONCEIÇÃO"));
        drives.setCurrentIndex(0);
        QTest::keyClick(&drives, Qt::Key_Down);
        QTest::keyClick(&drives, Qt::Key_Up);
        QCOMPARE(NativeNames::encode(drives.drive()), QByteArray("/media/CONCEI\xc7\xc3O"));
    }
};

TIPOLUX_TEST_MAIN(TestForeignNames)
#include "tst_foreignnames.moc"
