#include "data/ArquivoDados.h"
#include "data/KnownContent.h"
#include "platform/runtime/Failures.h"
#include "tests/support/data/RecordFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace RecordFiles;

namespace {

// The contents a case names: a file absent, empty, holding record A or B,
// A cut short, or A with bytes after the record.
std::optional<QByteArray> content(const QString& name)
{
    if (name == QLatin1String("absent"))
        return std::nullopt;
    if (name == QLatin1String("empty"))
        return QByteArray();
    if (name == QLatin1String("A"))
        return bytesOf(filled('a'));
    if (name == QLatin1String("B"))
        return bytesOf(filled('b'));
    if (name == QLatin1String("A cut"))
        return bytesOf(filled('a')).left(1000);
    if (name == QLatin1String("A longer"))
        return bytesOf(filled('a')) + QByteArray(88, 'z');
    qFatal("no content named %s", qPrintable(name));
}

// Leaves the path holding `name`, as a second writer would.
void leave(const QString& path, const QString& name)
{
    const std::optional<QByteArray> bytes = content(name);
    QFile::remove(path);
    if (bytes)
        QVERIFY(writeFile(path, *bytes));
}

using Obstacle = KnownContent::Obstacle;

// What a save of the job this window opened would find in its way.
Obstacle obstacle(const KnownContent& known, const QString& path)
{
    return known.obstacleTo(path, KnownContent::Check::SinceRead).obstacle;
}

} // namespace

Q_DECLARE_METATYPE(KnownContent::Obstacle)

class TestKnownContent : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // The window saw `seen` at the path ("never": it never looked); a second
    // writer then left `now` there. What would a save replace unseen?
    void aSecondWritersBytesCountAsAChange_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("now");
        QTest::addColumn<Obstacle>("found");
        QTest::newRow("untouched") << "A"
                                   << "A" << Obstacle::None;
        QTest::newRow("another record") << "A"
                                        << "B" << Obstacle::Changed;
        QTest::newRow("emptied") << "A"
                                 << "empty" << Obstacle::Changed;
        QTest::newRow("cut short") << "A"
                                   << "A cut" << Obstacle::Changed;
        QTest::newRow("removed: nothing to lose") << "A"
                                                  << "absent" << Obstacle::None;
        QTest::newRow("bytes after the record only") << "A"
                                                     << "A longer" << Obstacle::Longer;
        QTest::newRow("seen empty, still empty") << "empty"
                                                 << "empty" << Obstacle::None;
        QTest::newRow("seen empty, a record now") << "empty"
                                                  << "B" << Obstacle::Changed;
        QTest::newRow("seen absent, a file now") << "absent"
                                                 << "B" << Obstacle::Changed;
        QTest::newRow("never seen, a file there") << "never"
                                                  << "A" << Obstacle::Unseen;
        QTest::newRow("never seen, nothing there") << "never"
                                                   << "absent" << Obstacle::None;
    }
    void aSecondWritersBytesCountAsAChange()
    {
        QFETCH(QString, seen);
        QFETCH(QString, now);
        QFETCH(Obstacle, found);
        const QString file = path(QTest::currentDataTag());
        KnownContent known;
        if (seen != QLatin1String("never"))
            known.remember(file, content(seen));
        leave(file, now);
        QCOMPARE(obstacle(known, file), found);
    }

    // The same bytes written again, even with a later time, are no change;
    // other bytes within the same second, with the old time put back, are.
    void bytesDecideNotTimes()
    {
        const QString file = path(QStringLiteral("tempos.DGR"));
        QVERIFY(writeFile(file, *content(QStringLiteral("A"))));
        KnownContent known;
        TRegistroCliente r;
        QVERIFY(known.read(file, r));
        QFile f(file);
        const QDateTime before = QFileInfo(file).lastModified();

        leave(file, QStringLiteral("A"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(before.addSecs(3600), QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(obstacle(known, file), Obstacle::None);

        leave(file, QStringLiteral("B"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(before, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(obstacle(known, file), Obstacle::Changed);
    }

    // What the window wrote counts as seen; a colleague's save after it does not.
    void whatThisWindowWroteIsSeen()
    {
        const QString file = path(QStringLiteral("gravado.DGR"));
        KnownContent known;
        const TRegistroCliente mine = filled('m');
        GravarArquivo(file, mine);
        known.remember(file, mine);
        QCOMPARE(obstacle(known, file), Obstacle::None);
        GravarArquivo(file, filled('c'));
        QCOMPARE(obstacle(known, file), Obstacle::Changed);
        // Each path is remembered on its own: another file's save changes nothing here.
        const QString other = path(QStringLiteral("outro.DGR"));
        GravarArquivo(other, mine);
        known.remember(other, mine);
        known.remember(file, filled('c'));
        QCOMPARE(obstacle(known, file), Obstacle::None);
        QCOMPARE(obstacle(known, other), Obstacle::None);
    }

    // Opening a file reads it once, and what that read took is what is
    // remembered: saving over a record or an empty file asks nothing until
    // another writer changes it. A file the window could not show (damaged)
    // asks, also once another writer changed it; one longer than a record
    // asks for the bytes the save would drop.
    void readRemembersWhatItRead_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<Obstacle>("untouched");
        QTest::addColumn<Obstacle>("rewritten");
        QTest::newRow("a record") << "A" << true << Obstacle::None << Obstacle::Changed;
        QTest::newRow("empty") << "empty" << false << Obstacle::None << Obstacle::Changed;
        QTest::newRow("damaged") << "A cut" << false << Obstacle::NotRead << Obstacle::NotRead;
        QTest::newRow("bytes after the record")
            << "A longer" << true << Obstacle::Longer << Obstacle::Changed;
    }
    void readRemembersWhatItRead()
    {
        QFETCH(QString, held);
        QFETCH(bool, shown);
        QFETCH(Obstacle, untouched);
        QFETCH(Obstacle, rewritten);
        const QString file = path(QStringLiteral("lido ") + QTest::currentDataTag());
        leave(file, held);
        KnownContent known;
        TRegistroCliente r = filled('r');
        bool read = false;
        try {
            read = known.read(file, r);
        } catch (const EInOutError&) {
            QVERIFY(held == QLatin1String("A cut"));
        }
        QCOMPARE(read, shown);
        QCOMPARE(bytesOf(r), bytesOf(shown ? filled('a') : filled('r')));
        QCOMPARE(obstacle(known, file), untouched);
        leave(file, QStringLiteral("B"));
        QCOMPARE(obstacle(known, file), rewritten);
    }

    // A name that cannot be read is no file to write over blindly: the save
    // is told, as a failure. Remembering it leaves it unseen.
    void aNameThatCannotBeReadRaises()
    {
        const QString folder = path(QStringLiteral("pasta.DGR"));
        QVERIFY(QDir().mkpath(folder));
        KnownContent known;
        TRegistroCliente r;
        QVERIFY_THROWS_EXCEPTION(EInOutError, known.read(folder, r));
        QVERIFY_THROWS_EXCEPTION(EInOutError, obstacle(known, folder));
        QVERIFY_THROWS_EXCEPTION(EInOutError, KnownContent::current(folder));
    }

    void currentReadsOnlyTheRecord()
    {
        const QString file = path(QStringLiteral("longo.DGR"));
        QVERIFY(writeFile(file, *content(QStringLiteral("A longer"))));
        QCOMPARE(KnownContent::current(file), content(QStringLiteral("A")));
        QCOMPARE(KnownContent::current(path(QStringLiteral("nenhum.DGR"))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestKnownContent)
#include "tst_knowncontent.moc"
