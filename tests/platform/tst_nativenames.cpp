#include "platform/runtime/NativeNames.h"

#include <QtTest>

class TestNativeNames : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void distinctNamesStayDistinct();
};

void TestNativeNames::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("foreign");
    QTest::newRow("ascii") << QByteArray("CLIENTE.DGR") << QStringLiteral("CLIENTE.DGR") << false;
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9.DGR") << QStringLiteral("café.DGR") << false;
    QTest::newRow("windows-1252 name")
        << QByteArray("CONCEI\xc7\xc3O.DGR") << QStringLiteral("CONCEIÇÃO.DGR") << true;
    QTest::newRow("windows-1252 folder, utf-8 file")
        << QByteArray("/srv/Jo\xe3o/ana\xc3\xa7.DGR") << QStringLiteral("/srv/João/anaç.DGR")
        << true;
    QTest::newRow("truncated sequence at the end")
        << QByteArray("a\xc3") << QStringLiteral("aÃ") << true;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << QStringLiteral("aÀ¯") << true;
    QTest::newRow("utf-8 of a surrogate")
        << QByteArray("\xed\xb2\x80") << QStringLiteral("í²€") << true;
    QTest::newRow("four-byte character")
        << QByteArray("\xf0\x9f\x98\x80.DGR") << QStringLiteral("\U0001F600.DGR") << false;
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("ô\u0090€€") << true;
}

void TestNativeNames::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, foreign);
    const QString name = NativeNames::decode(bytes);
    QCOMPARE(NativeNames::encode(name), bytes);
    QCOMPARE(NativeNames::hasForeignBytes(name), foreign);
    QCOMPARE(NativeNames::readable(name), shown);
}

// Every single byte and every pair of bytes decodes to a name of its own.
void TestNativeNames::distinctNamesStayDistinct()
{
    QSet<QString> seen;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const QByteArray bytes = QByteArray(1, char(a)) + char(b);
            const QString name = NativeNames::decode(bytes);
            QCOMPARE(NativeNames::encode(name), bytes);
            seen.insert(name);
        }
    }
    QCOMPARE(seen.size(), 256 * 256);
}

QTEST_APPLESS_MAIN(TestNativeNames)
#include "tst_nativenames.moc"
