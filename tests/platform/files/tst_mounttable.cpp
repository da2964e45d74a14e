#include "platform/files/FileSystemKind.h"
#include "platform/files/MountTable.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestMountTable : public QObject {
    Q_OBJECT
private slots:
    void aLineGivesItsMountWhateverOptionalFieldsItHas_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("options");
        QTest::newRow("no optional field")
            << QByteArray("36 25 0:44 / /run/user/1000/gvfs rw,nosuid - fuse.gvfsd-fuse "
                          "gvfsd-fuse rw,user_id=1000")
            << "/run/user/1000/gvfs"
            << "fuse.gvfsd-fuse"
            << "gvfsd-fuse"
            << "rw,nosuid,rw,user_id=1000";
        QTest::newRow("two optional fields")
            << QByteArray("40 1 8:3 /sub /mnt/a\\040b rw shared:1 master:2 - ext4 /dev/sda3 rw")
            << "/mnt/a b"
            << "ext4"
            << "/dev/sda3"
            << "rw,rw";
        QTest::newRow("a source with a space")
            << QByteArray("41 1 0:50 / /mnt/rede rw - cifs //srv/meus\\040docs rw,vers=3.1.1")
            << "/mnt/rede"
            << "cifs"
            << "//srv/meus docs"
            << "rw,rw,vers=3.1.1";
    }
    void aLineGivesItsMountWhateverOptionalFieldsItHas()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, point);
        QFETCH(QString, type);
        QFETCH(QString, device);
        QFETCH(QString, options);
        const QList<Mount> mounts = parseMountInfo(line + "\nnot a mount line\n\n");
        QCOMPARE(mounts.size(), 1);
        QCOMPARE(mounts[0].mountPoint, point);
        QCOMPARE(mounts[0].type, type);
        QCOMPARE(mounts[0].device, device);
        QCOMPARE(mounts[0].options, options);
    }

    void networkTypesAreTheSharesAndEveryFuseOne_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("network");
        for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "ceph", "9p", "fuse", "fuse.sshfs",
                                 "fuse.smbnetfs", "fuse.gvfsd-fuse", "fuseblk"})
            QTest::newRow(type) << QString::fromLatin1(type) << true;
        for (const char* type : {"ext4", "btrfs", "tmpfs", "overlay", "fusectl", "vfat", ""})
            QTest::newRow(type) << QString::fromLatin1(type) << false;
    }
    void networkTypesAreTheSharesAndEveryFuseOne()
    {
        QFETCH(QString, type);
        QFETCH(bool, network);
        QCOMPARE(isNetworkType(type), network);
    }

    // This machine's own table, read as the board and the save read it.
    void aLocalFolderIsFoundInTheTableAndIsNoShare()
    {
        struct stat proc;
        QCOMPARE(::stat("/proc", &proc), 0);
        QCOMPARE(mountTypeOf(proc.st_dev), QStringLiteral("proc"));
        QTemporaryDir folder;
        QVERIFY(!changedByOtherMachines(QFile::encodeName(folder.path())));
    }
};

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
