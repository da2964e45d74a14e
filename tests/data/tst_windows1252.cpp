#include "platform/runtime/Windows1252.h"

#include <QTest>

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar c = Windows1252::decodeByte(static_cast<unsigned char>(b));
            QVERIFY2(Windows1252::representable(c), qPrintable(QString::number(b, 16)));
            QCOMPARE(int(Windows1252::encodeChar(c)), b);
        }
    }

    void knownBytes_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("c cedilla") << 0xE7 << 0x00E7;
        QTest::newRow("a tilde") << 0xE3 << 0x00E3;
        QTest::newRow("left double quote") << 0x93 << 0x201C;
        QTest::newRow("y diaeresis") << 0x9F << 0x0178;
        for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QTest::newRow(qPrintable(QStringLiteral("unassigned %1").arg(unassigned, 0, 16)))
                << unassigned << unassigned;
    }
    void knownBytes()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(Windows1252::decodeByte(static_cast<unsigned char>(byte)).unicode()), unicode);
    }

    void charactersWithoutAByteBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin extended") << QStringLiteral("A\u0100B") << QByteArray("A?B");
        QTest::newRow("cjk") << QStringLiteral("\u65E5") << QByteArray("?");
        QTest::newRow("surrogate pair is one character")
            << QString::fromUtf8("x\xF0\x9F\x98\x80y") << QByteArray("x?y");
        QTest::newRow("accents kept")
            << QStringLiteral("Endereço São") << QByteArray("Endere\xE7o S\xE3o");
    }
    void charactersWithoutAByteBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Windows1252::encode(text), bytes);
    }
};

QTEST_APPLESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
