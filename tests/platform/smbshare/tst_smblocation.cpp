#include "platform/smbshare/SmbLocation.h"

#include <QTest>

Q_DECLARE_METATYPE(SmbLocation::Via)

namespace {

// The mount table's lines as the kernel writes them in /proc/self/mountinfo,
// from the older table's "SOURCE POINT TYPE OPTIONS 0 0" lines.
QList<Mount> mountsOf(const QByteArray& lines)
{
    QByteArray info;
    int id = 20;
    for (const QByteArray& line : lines.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 4)
            continue;
        const QByteArray number = QByteArray::number(id++);
        info += number + " 1 0:" + number + " / " + f[1] + " rw - " + f[2] + ' ' + f[0] + ' ' +
                f[3] + '\n';
    }
    return parseMountInfo(info);
}

// A desktop's mount table: gvfs's FUSE folder, an smbnetfs, two cifs shares
// (one of a folder under its share), and the other kinds a shop may use.
QList<Mount> shopMounts()
{
    return mountsOf(
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw,nosuid,nodev,user_id=1000 0 0\n"
        "smbnetfs /home/balcao/rede fuse.smbnetfs rw,nosuid,nodev,user_id=1000 0 0\n"
        "//SERVIDOR/trabalhos /mnt/trabalhos cifs rw,vers=3.1.1,username=balcao,domain=LOJA,"
        "uid=1000 0 0\n"
        "//nas/dados/clientes\\0402024 /mnt/clientes cifs rw,user=caixa 0 0\n"
        "balcao@linux:/srv /home/balcao/ssh fuse.sshfs rw,user_id=1000 0 0\n"
        "nas:/export /mnt/nfs nfs4 rw 0 0\n");
}

} // namespace

class TestSmbLocation : public QObject {
    Q_OBJECT

private slots:
    void aMountedFolderMapsToItsPlaceOnTheServer_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("gioUri");
        QTest::addColumn<bool>("onShare");
        QTest::addColumn<SmbLocation::Via>("via");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("workgroup");

        const QString gvfs = QStringLiteral("/run/user/1000/gvfs/");
        QTest::newRow("gvfs share, GIO not asked")
            << gvfs + "smb-share:server=SERVIDOR,share=trabalhos,user=balcao" << QString() << true
            << SmbLocation::Via::Gvfs << "smb://SERVIDOR/trabalhos"
            << "balcao"
            << "";
        QTest::newRow("gvfs folder under the share, with its domain")
            << gvfs + "smb-share:domain=LOJA,server=SERVIDOR,share=trabalhos,user=balcao/2024/maio"
            << QString() << true << SmbLocation::Via::Gvfs << "smb://SERVIDOR/trabalhos/2024/maio"
            << "balcao"
            << "LOJA";
        QTest::newRow("gvfs values escaped as in an address")
            << gvfs + "smb-share:server=nas.loja,share=Trabalhos%202024" << QString() << true
            << SmbLocation::Via::Gvfs << "smb://nas.loja/Trabalhos%202024"
            << ""
            << "";
        QTest::newRow("gvfs as GIO names it")
            << gvfs + "smb-share:server=SERVIDOR,share=trabalhos,user=balcao/maio"
            << "smb://LOJA;balcao@SERVIDOR/trabalhos/maio/" << true << SmbLocation::Via::Gvfs
            << "smb://servidor/trabalhos/maio"
            << "balcao"
            << "LOJA";
        QTest::newRow("gvfs, GIO without its daemon")
            << gvfs + "smb-share:server=SERVIDOR,share=trabalhos"
            << "file:///run/user/1000/gvfs/smb-share:server=SERVIDOR,share=trabalhos" << true
            << SmbLocation::Via::Gvfs << "smb://SERVIDOR/trabalhos"
            << ""
            << "";
        QTest::newRow("gvfs, another kind of mount")
            << gvfs + "sftp:host=linux,user=balcao/srv" << QString() << false
            << SmbLocation::Via::Gvfs << ""
            << ""
            << "";
        QTest::newRow("gvfs's own folder")
            << gvfs.chopped(1) << QString() << false << SmbLocation::Via::Gvfs << ""
            << ""
            << "";

        QTest::newRow("smbnetfs share")
            << "/home/balcao/rede/SERVIDOR/trabalhos" << QString() << true
            << SmbLocation::Via::Smbnetfs << "smb://SERVIDOR/trabalhos"
            << ""
            << "";
        QTest::newRow("smbnetfs folder with a space")
            << "/home/balcao/rede/SERVIDOR/trabalhos/Casamentos 2024/" << QString() << true
            << SmbLocation::Via::Smbnetfs << "smb://SERVIDOR/trabalhos/Casamentos%202024"
            << ""
            << "";
        QTest::newRow("smbnetfs server, no share") << "/home/balcao/rede/SERVIDOR" << QString()
                                                   << false << SmbLocation::Via::Smbnetfs << ""
                                                   << ""
                                                   << "";

        QTest::newRow("cifs share") << "/mnt/trabalhos" << QString() << true
                                    << SmbLocation::Via::Cifs << "smb://SERVIDOR/trabalhos"
                                    << "balcao"
                                    << "LOJA";
        QTest::newRow("cifs of a folder under its share")
            << "/mnt/clientes/maio" << QString() << true << SmbLocation::Via::Cifs
            << "smb://nas/dados/clientes%202024/maio"
            << "caixa"
            << "";

        QTest::newRow("sshfs") << "/home/balcao/ssh/trabalhos" << QString() << false
                               << SmbLocation::Via::Gvfs << ""
                               << ""
                               << "";
        QTest::newRow("nfs") << "/mnt/nfs" << QString() << false << SmbLocation::Via::Gvfs << ""
                             << ""
                             << "";
        QTest::newRow("local disk")
            << "/home/balcao/trabalhos" << QString() << false << SmbLocation::Via::Gvfs << ""
            << ""
            << "";
        QTest::newRow("a folder beside a mount point, sharing its prefix")
            << "/mnt/trabalhos-velhos" << QString() << false << SmbLocation::Via::Gvfs << ""
            << ""
            << "";
    }

    void aMountedFolderMapsToItsPlaceOnTheServer()
    {
        QFETCH(QString, folder);
        QFETCH(QString, gioUri);
        QFETCH(bool, onShare);
        QFETCH(SmbLocation::Via, via);
        QFETCH(QString, uri);
        QFETCH(QString, user);
        QFETCH(QString, workgroup);

        const std::optional<SmbLocation> location = smbLocationOf(folder, shopMounts(), gioUri);
        QCOMPARE(location.has_value(), onShare);
        if (!location)
            return;
        QCOMPARE(location->via, via);
        QCOMPARE(location->uri(), uri);
        QCOMPARE(location->user, user);
        QCOMPARE(location->workgroup, workgroup);
    }

    void theLastMountAtAPointIsTheOneSeen()
    {
        // A cifs share mounted over an smbnetfs at the same point.
        const QList<Mount> mounts =
            mountsOf("smbnetfs /srv/rede fuse.smbnetfs rw 0 0\n"
                     "//NOVO/trabalhos /srv/rede cifs rw,username=caixa 0 0\n");
        const std::optional<SmbLocation> location =
            smbLocationOf(QStringLiteral("/srv/rede/maio"), mounts);
        QVERIFY(location.has_value());
        QCOMPARE(location->via, SmbLocation::Via::Cifs);
        QCOMPARE(location->uri(), QStringLiteral("smb://NOVO/trabalhos/maio"));
    }
};

QTEST_GUILESS_MAIN(TestSmbLocation)
#include "tst_smblocation.moc"
