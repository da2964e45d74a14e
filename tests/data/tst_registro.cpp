#include "data/RegistroCliente.h"

#include <QTest>

#include <cstring>

namespace {

// Raw bytes of a record, for setting up slots as another program might.
unsigned char* bytesOf(TRegistroCliente& r)
{
    return reinterpret_cast<unsigned char*>(&r);
}

TRegistroCliente zeroed()
{
    TRegistroCliente r;
    std::memset(&r, 0, sizeof r);
    return r;
}

} // namespace

class TestRegistro : public QObject {
    Q_OBJECT
private slots:
    // Cidade (width 40, offset 102) and UF (width 2, offset 143).
    void aSlotWrittenElsewhereIsReadWithinItsWidth_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << int(SlotCidade) << QByteArray("\x00", 1) << QString();
        QTest::newRow("plain") << int(SlotCidade)
                               << QByteArray("\x03"
                                             "abcdef")
                               << QStringLiteral("abc");
        QTest::newRow("exactly W") << int(SlotUF)
                                   << QByteArray("\x02"
                                                 "SP")
                                   << QStringLiteral("SP");
        QTest::newRow("L above W is cut to W") << int(SlotUF)
                                               << QByteArray("\xFF"
                                                             "RJ")
                                               << QStringLiteral("RJ");
        QTest::newRow("zero byte ends the text") << int(SlotCidade)
                                                 << QByteArray("\x05"
                                                               "ab\0cd",
                                                               6)
                                                 << QStringLiteral("ab");
        QTest::newRow("windows-1252") << int(SlotCidade)
                                      << QByteArray("\x04"
                                                    "S\xE3o\x80")
                                      << QStringLiteral("São€");
    }
    void aSlotWrittenElsewhereIsReadWithinItsWidth()
    {
        QFETCH(int, slot);
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        TRegistroCliente r = zeroed();
        // The slot after UF starts with a length byte of 'X': a read past the slot would show it.
        std::memset(bytesOf(r), 'X', sizeof r);
        std::memcpy(bytesOf(r) + kSlots[slot].deslocamento, raw.constData(), raw.size());
        QCOMPARE(textoDoSlot(r, slot), expected);
    }

    void storingKeepsWhatFitsTheSlot_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("shorter") << int(SlotNome) << QStringLiteral("Maria")
                                 << QStringLiteral("Maria");
        QTest::newRow("cut to width")
            << int(SlotModelo) << QString(75, QLatin1Char('m')) << QString(25, QLatin1Char('m'));
        QTest::newRow("50 accented in 50")
            << int(SlotNome) << QString(50, QChar(0xE7)) << QString(50, QChar(0xE7));
        QTest::newRow("no byte for it")
            << int(SlotUF) << QStringLiteral("\u0100x") << QStringLiteral("?x");
        QTest::newRow("spaces kept")
            << int(SlotEndereco) << QStringLiteral("  Rua A  ") << QStringLiteral("  Rua A  ");
    }
    void storingKeepsWhatFitsTheSlot()
    {
        QFETCH(int, slot);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        TRegistroCliente r = zeroed();
        gravarTextoNoSlot(r, slot, text);
        QCOMPARE(textoDoSlot(r, slot), stored);
        QCOMPARE(int(bytesOf(r)[kSlots[slot].deslocamento]), int(stored.size()));
    }

    void storingLeavesTheRestOfTheSlotAndItsNeighbours()
    {
        TRegistroCliente r;
        std::memset(&r, 'Z', sizeof r);
        gravarTextoNoSlot(r, SlotCidade, QStringLiteral("Rio"));
        const unsigned char* b = bytesOf(r);
        QCOMPARE(b[102], 3);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 103), 3), QByteArray("Rio"));
        for (int i = 106; i < int(sizeof r); ++i)
            QCOMPARE(b[i], static_cast<unsigned char>('Z'));
        for (int i = 0; i < 102; ++i)
            QCOMPARE(b[i], static_cast<unsigned char>('Z'));
    }
};

QTEST_APPLESS_MAIN(TestRegistro)
#include "tst_registro.moc"
