#include "platform/files/FileMask.h"
#include "platform/files/Volumes.h"
#include "platform/runtime/Failures.h"
#include "platform/widgets/diskbrowser/TDirectoryListBox.h"
#include "platform/widgets/diskbrowser/TDriveComboBox.h"
#include "platform/widgets/diskbrowser/TFileListBox.h"
#include "platform/widgets/diskbrowser/TFilterComboBox.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A folder with data files in mixed case, other types, a file without an
// extension, a hidden file, a folder whose name matches the mask, a link to
// a file and a dangling link.
struct Pasta {
    QTemporaryDir dir;
    QString path = dir.path();

    Pasta()
    {
        for (const char* name : {"b.dgr", "A.DGR", "c.txt", "LEIAME", ".oculto.DGR"})
            touch(dir.filePath(QString::fromLatin1(name)));
        QDir(path).mkdir(QStringLiteral("pasta.DGR"));
        QDir(path).mkpath(QStringLiteral("sub/neta"));
        QDir(path).mkdir(QStringLiteral(".escondida"));
        touch(dir.filePath(QStringLiteral("sub/d.DGR")));
        QFile::link(dir.filePath(QStringLiteral("A.DGR")),
                    dir.filePath(QStringLiteral("link.DGR")));
        QFile::link(dir.filePath(QStringLiteral("nada")),
                    dir.filePath(QStringLiteral("morto.DGR")));
    }
    QString at(const QString& name) const { return QDir(path).filePath(name); }
};

// A person's double-click: a click, then the second press that the window
// system reports as a double-click.
void doubleClick(QAbstractItemView& view, const QModelIndex& index)
{
    const QPoint at = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

QStringList rowsOf(const TDirectoryListBox& list)
{
    QStringList rows;
    for (int i = 0; i < list.model()->rowCount(); ++i)
        rows << list.model()->index(i, 0).data().toString();
    return rows;
}

} // namespace

class TestDiskBrowser : public QObject {
    Q_OBJECT
    QStringList m_messages;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    QString m_startDir = QDir::currentPath();

private slots:
    void init() { m_messages.clear(); }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void masksMatchNamesWithCaseIgnored_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same case") << "*.DGR"
                                   << "CLIENTE.DGR" << true;
        QTest::newRow("case ignored") << "*.DGR"
                                      << "cliente.dgr" << true;
        QTest::newRow("longer extension") << "*.DGR"
                                          << "cliente.DGRX" << false;
        QTest::newRow("extension inside the name") << "*.TXT"
                                                   << "nota.txt.bak" << false;
        QTest::newRow("all, no extension") << "*.*"
                                           << "LEIAME" << true;
        QTest::newRow("name.* takes the bare name") << "LEIAME.*"
                                                    << "leiame" << true;
        QTest::newRow("question mark is one character") << "?.DGR"
                                                        << "ab.DGR" << false;
        QTest::newRow("question mark") << "?b.DGR"
                                       << "ab.dgr" << true;
        QTest::newRow("stars backtrack") << "a*b*c.DGR"
                                         << "aXbYbZc.DGR" << true;
        QTest::newRow("star needs the tail") << "a*b"
                                             << "aXbY" << false;
        QTest::newRow("several patterns") << "*.DGR;*.TXT"
                                          << "nota.txt" << true;
        QTest::newRow("accents fold too") << "CONVITE-JOÃO*"
                                          << "convite-joão.dgr" << true;
        QTest::newRow("empty mask takes nothing") << ""
                                                  << "a.DGR" << false;
    }
    void masksMatchNamesWithCaseIgnored()
    {
        QFETCH(QString, mask);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(FileMask(mask).matches(name), matches);
    }

    void onlyVolumesAUserWouldPickAreOffered_data()
    {
        QTest::addColumn<QByteArray>("mounts");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QStringList>("volumes");
        const QByteArray desktop = "101 1 0:101 / /sys rw - sysfs sysfs rw\n"
                                   "102 1 0:102 / /proc rw - proc proc rw\n"
                                   "103 1 0:103 / /dev rw - devtmpfs udev rw\n"
                                   "104 1 0:104 / /run rw - tmpfs tmpfs rw\n"
                                   "105 1 0:105 / / rw - ext4 /dev/sda2 rw\n"
                                   "106 1 0:106 / /boot/efi rw - vfat /dev/sda1 rw\n"
                                   "107 1 0:107 / /home rw - ext4 /dev/sda3 rw\n"
                                   "108 1 0:108 / /snap/core/1 rw - squashfs /dev/loop0 ro\n"
                                   "109 1 0:109 / /run/user/1000/doc rw - fuse.portal portal rw\n"
                                   "110 1 0:110 / /media/ana/MEU\\040PEN rw - vfat /dev/sdb1 rw\n"
                                   "111 1 0:111 / /mnt/rede rw - cifs //srv/docs rw\n"
                                   "112 1 0:112 / /srv/dados rw - nfs4 srv:/dados rw\n"
                                   "113 1 0:113 / /media/ana/ram rw - tmpfs tmpfs rw\n";
        QTest::newRow("desktop") << desktop << "/home/ana"
                                 << QStringList{"/", "/home", "/media/ana/MEU PEN", "/mnt/rede",
                                                "/srv/dados"};
        QTest::newRow("home on the root volume")
            << QByteArray("114 1 0:114 / / rw - ext4 /dev/sda1 rw\n115 1 0:115 / /var rw - ext4 "
                          "/dev/sda2 rw\n")
            << "/home/ana" << QStringList{"/"};
        QTest::newRow("container: overlay root, home on tmpfs")
            << QByteArray("116 1 0:116 / / rw - overlay overlay rw\n117 1 0:117 / /root rw - tmpfs "
                          "tmpfs rw\n")
            << "/root" << QStringList{"/", "/root"};
        QTest::newRow("mounted over twice")
            << QByteArray("118 1 0:118 / / rw - ext4 /dev/sda1 rw\n119 1 0:119 / /mnt/x rw - vfat "
                          "/dev/sdb1 rw\n"
                          "120 1 0:120 / /mnt/x rw - ext4 /dev/sdc1 rw\n")
            << "/root" << QStringList{"/", "/mnt/x"};
        // User 1000's shares wherever they are mounted; another user's FUSE
        // mounts only where they let everyone in; FUSE's own control folder
        // and the desktop portal never.
        QTest::newRow("shares of this user and of others")
            << QByteArray(
                   "121 1 0:121 / / rw - ext4 /dev/sda1 rw\n"
                   "122 1 0:122 / /sys/fs/fuse/connections rw - fusectl fusectl rw\n"
                   "123 1 0:123 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse "
                   "rw,nosuid,nodev,relatime,user_id=1000,group_id=1000\n"
                   "124 1 0:124 / /run/user/1001/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse "
                   "rw,nosuid,nodev,relatime,user_id=1001,group_id=1001\n"
                   "125 1 0:125 / /home/ana/rede rw - fuse.smbnetfs smbnetfs "
                   "rw,user_id=1000,group_id=1000\n"
                   "126 1 0:126 / /home/bia/rede rw - fuse.smbnetfs smbnetfs "
                   "rw,user_id=10000,group_id=100\n"
                   "127 1 0:127 / /srv/loja rw - fuse.sshfs ana@srv:/ "
                   "rw,user_id=1001,group_id=1001,allow_other\n"
                   "128 1 0:128 / /media/ana/WIN rw - fuseblk /dev/sdb1 "
                   "rw,user_id=0,group_id=0,allow_other\n"
                   "129 1 0:129 / /media/bia/PEN rw - fuseblk /dev/sdc1 rw,user_id=0,group_id=0\n"
                   "130 1 0:130 / /run/user/1000/doc rw - fuse.portal portal rw,user_id=1000\n")
            << "/home/ana"
            << QStringList{"/", "/home/ana/rede", "/media/ana/WIN", "/run/user/1000/gvfs",
                           "/srv/loja"};
    }
    void onlyVolumesAUserWouldPickAreOffered()
    {
        QFETCH(QByteArray, mounts);
        QFETCH(QString, home);
        QFETCH(QStringList, volumes);
        QStringList points;
        for (const Mount& m : Volumes::userVolumes(parseMountInfo(mounts), home, 1000))
            points << m.mountPoint;
        QCOMPARE(points, volumes);
    }

    void aPathsRootIsItsDeepestMountPoint_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::newRow("inside a volume") << "/home/ana/docs"
                                         << "/home";
        QTest::newRow("the mount point itself") << "/home"
                                                << "/home";
        QTest::newRow("name sharing a prefix") << "/homework"
                                               << "/";
        QTest::newRow("nested volume") << "/home/ana/pen/x"
                                       << "/home/ana/pen";
    }
    void aPathsRootIsItsDeepestMountPoint()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QCOMPARE(Volumes::rootOf(path, {"/", "/home", "/home/ana/pen"}), root);
    }

    void driveBoxRaisesChangeOnFirstShowAndOnAnotherDrive()
    {
        Pasta a, b;
        TDriveComboBox box;
        box.setDrives({{a.path, {}, {}}, {b.path, {}, {}}});
        box.setDrive(a.path);
        QSignalSpy changes(&box, &TDriveComboBox::onChange);
        box.show();
        box.show();
        QCOMPARE(changes.count(), 1);

        emit box.activated(box.findData(b.path));
        QCOMPARE(box.drive(), b.path);
        QCOMPARE(box.currentText(), b.path);
        emit box.activated(box.findData(b.path));
        QCOMPARE(changes.count(), 2);
    }

    void browserStartsOnTheVolumeOfTheCurrentDirectory()
    {
        TDriveComboBox box;
        QCOMPARE(box.drive(), Volumes::rootOf(QDir::currentPath(), box.drives()));
        QVERIFY(box.drives().contains(QStringLiteral("/")));
        const TDirectoryListBox list;
        QCOMPARE(list.directory(), QDir::currentPath());
        QCOMPARE(list.drive(), box.drive());
    }

    void fileListShowsOrdinaryMatchingFilesOnly()
    {
        Pasta pasta;
        QDir::setCurrent(pasta.path);
        TFileListBox list;
        list.setMask(QStringLiteral("*.DGR"));
        QSignalSpy changes(&list, &TFileListBox::onChange);
        QVERIFY(list.items().isEmpty());
        list.show();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(list.items(), (QStringList{"A.DGR", "b.dgr", "link.DGR"}));

        list.setMask(QStringLiteral("*.*"));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(list.items(), (QStringList{"A.DGR", "b.dgr", "c.txt", "LEIAME", "link.DGR"}));
    }

    void fileListHighlightGivesTheFullPath()
    {
        Pasta pasta;
        TFileListBox list;
        list.setDirectory(pasta.path);
        list.show();
        QCOMPARE(list.fileName(), QString());
        QSignalSpy changes(&list, &TFileListBox::onChange);
        QSignalSpy doubleClicks(&list, &TFileListBox::onDblClick);
        doubleClick(list, list.model()->index(1, 0));
        QCOMPARE(list.fileName(), pasta.at(QStringLiteral("b.dgr")));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(doubleClicks.count(), 1);

        // Re-reading drops the highlight.
        list.setMask(QStringLiteral("*.TXT"));
        QCOMPARE(list.fileName(), QString());
    }

    // A double-click on the list where it lists no file (below the last
    // entry, or in an empty list) is passed on with no file highlighted.
    void doubleClickWhereNoFileIsListedIsPassedOn_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("highlightFirst");
        QTest::newRow("below the last entry") << "*.DGR" << false;
        QTest::newRow("below the last entry, one highlighted") << "*.DGR" << true;
        QTest::newRow("empty list") << "*.XYZ" << false;
    }
    void doubleClickWhereNoFileIsListedIsPassedOn()
    {
        QFETCH(QString, mask);
        QFETCH(bool, highlightFirst);
        Pasta pasta;
        TFileListBox list;
        list.setDirectory(pasta.path);
        list.setMask(mask);
        list.resize(200, 120);
        list.show();
        if (highlightFirst) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(list.model()->index(0, 0)).center());
            QVERIFY(!list.fileName().isEmpty());
        }
        const QPoint below(20, list.viewport()->height() - 4);
        QVERIFY(!list.indexAt(below).isValid());
        QSignalSpy doubleClicks(&list, &TFileListBox::onDblClick);
        QString nameAtDoubleClick = QStringLiteral("none");
        connect(&list, &TFileListBox::onDblClick, this,
                [&] { nameAtDoubleClick = list.fileName(); });
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(nameAtDoubleClick, QString());
    }

    void fileListMovesOnlyToAnotherDirectory()
    {
        Pasta pasta;
        TFileListBox list;
        list.setDirectory(pasta.path);
        list.show();
        QSignalSpy changes(&list, &TFileListBox::onChange);
        list.setDirectory(pasta.path + QStringLiteral("/."));
        QCOMPARE(changes.count(), 0);

        list.setDirectory(pasta.at(QStringLiteral("sub")));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(list.items(), QStringList{"d.DGR"});
        QCOMPARE(QDir::currentPath(), pasta.at(QStringLiteral("sub")));
    }

    void unreadableFolderLeavesTheFileListAsItWas()
    {
        Pasta pasta;
        TFileListBox list;
        list.setDirectory(pasta.path);
        list.show();
        const QStringList before = list.items();
        QSignalSpy changes(&list, &TFileListBox::onChange);
        QVERIFY_THROWS_EXCEPTION(EInOutError, list.setDirectory(pasta.at(QStringLiteral("sumiu"))));
        QCOMPARE(list.directory(), pasta.path);
        QCOMPARE(list.items(), before);
        QCOMPARE(QDir::currentPath(), pasta.path);
        QCOMPARE(changes.count(), 0);

        QVERIFY(QDir(pasta.path).removeRecursively());
        QVERIFY_THROWS_EXCEPTION(EInOutError, list.setMask(QStringLiteral("*.TXT")));
        QCOMPARE(list.mask(), QStringLiteral("*.*"));
        QCOMPARE(list.items(), before);
    }

    void directoryListShowsThePathDownAndTheSubfolders()
    {
        Pasta pasta;
        TDirectoryListBox list;
        list.setDrive(pasta.path);
        list.show();
        QCOMPARE(rowsOf(list), (QStringList{pasta.path, "pasta.DGR", "sub"}));
        QCOMPARE(list.currentIndex().row(), 0);

        QSignalSpy changes(&list, &TDirectoryListBox::onChange);
        list.setDirectory(pasta.at(QStringLiteral("sub/neta")));
        QCOMPARE(rowsOf(list), (QStringList{pasta.path, "sub", "neta"}));
        QCOMPARE(list.drive(), pasta.path);
        QCOMPARE(list.currentIndex().row(), 2);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(QDir::currentPath(), pasta.at(QStringLiteral("sub/neta")));
    }

    void directoryListOpensOnDoubleClickOrEnterOnly()
    {
        Pasta pasta;
        TDirectoryListBox list;
        list.setDrive(pasta.path);
        list.show();
        QSignalSpy changes(&list, &TDirectoryListBox::onChange);
        const QPoint sub = list.visualRect(list.model()->index(2, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, sub);
        QCOMPARE(list.directory(), pasta.path);
        QCOMPARE(changes.count(), 0);

        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.directory(), pasta.at(QStringLiteral("sub")));
        QCOMPARE(changes.count(), 1);

        doubleClick(list, list.model()->index(0, 0));
        QCOMPARE(list.directory(), pasta.path);
        QCOMPARE(changes.count(), 2);
    }

    void directoryListReturnsToTheLastFolderOfADrive()
    {
        Pasta a, b;
        TDirectoryListBox list;
        list.setDrive(a.path);
        list.show();
        list.setDirectory(a.at(QStringLiteral("sub")));
        QSignalSpy changes(&list, &TDirectoryListBox::onChange);
        list.setDrive(a.path);
        QCOMPARE(changes.count(), 0);
        list.setDrive(b.path);
        QCOMPARE(list.directory(), b.path);
        list.setDrive(a.path);
        QCOMPARE(list.directory(), a.at(QStringLiteral("sub")));
        QCOMPARE(changes.count(), 2);
    }

    void folderThatCannotBeEnteredLeavesTheDirectoryListAsItWas()
    {
        Pasta pasta;
        TDirectoryListBox list;
        list.setDrive(pasta.path);
        list.show();
        const QStringList before = rowsOf(list);
        QVERIFY(QDir(pasta.at(QStringLiteral("sub"))).removeRecursively());

        // Opening the stale entry goes through the failure handler.
        list.setCurrentIndex(list.model()->index(2, 0));
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(list.directory(), pasta.path);
        QCOMPARE(rowsOf(list), before);

        QVERIFY_THROWS_EXCEPTION(EInOutError, list.setDrive(pasta.at(QStringLiteral("sumiu"))));
        QCOMPARE(list.drive(), pasta.path);
        QCOMPARE(QDir::currentPath(), pasta.path);
    }

    void filterBoxOffersItsTypes()
    {
        TFilterComboBox box;
        box.setFilter(QStringLiteral("Dados (*.DGR)|*.DGR|Texto (*.TXT)|*.TXT|Todos|*.*"));
        QVERIFY(!box.isEditable());
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(1), QStringLiteral("Texto (*.TXT)"));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.mask(), QStringLiteral("*.DGR"));
    }

    void boundFilterBoxSetsTheMaskBeforeItsChange()
    {
        Pasta pasta;
        TFileListBox list;
        list.setDirectory(pasta.path);
        list.setMask(QStringLiteral("*.DGR"));
        list.show();
        TFilterComboBox box;
        box.setFilter(QStringLiteral("Dados|*.DGR|Texto|*.TXT|Todos|*.*"));

        QSignalSpy listChanges(&list, &TFileListBox::onChange);
        box.setCurrentIndex(1);
        QCOMPARE(list.mask(), QStringLiteral("*.DGR"));

        box.setFileList(&list);
        box.setFileList(&list);
        QCOMPARE(list.mask(), QStringLiteral("*.DGR"));
        QCOMPARE(listChanges.count(), 0);

        QStringList maskAtChange;
        connect(&box, &TFilterComboBox::onChange, this, [&] { maskAtChange << list.mask(); });
        box.setCurrentIndex(2);
        QCOMPARE(maskAtChange, QStringList{"*.*"});
        QCOMPARE(list.items().size(), 5);
    }

    void failedMaskChangeRaisesNoChange()
    {
        Pasta pasta;
        TFileListBox list;
        list.setDirectory(pasta.path);
        list.show();
        TFilterComboBox box;
        box.setFilter(QStringLiteral("Dados|*.DGR|Texto|*.TXT"));
        box.setFileList(&list);
        QSignalSpy changes(&box, &TFilterComboBox::onChange);
        QVERIFY(QDir(pasta.path).removeRecursively());
        box.setCurrentIndex(1);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(changes.count(), 0);
    }
};

TIPOLUX_TEST_MAIN(TestDiskBrowser)
#include "tst_diskbrowser.moc"
