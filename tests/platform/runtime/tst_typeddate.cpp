#include "platform/runtime/TypedDate.h"

#include <QTest>

class TestTypedDate : public QObject {
    Q_OBJECT
private slots:
    void datesAreReadAsTheyAreTyped_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data"); // invalid: cannot be read
        QTest::newRow("dd/mm/yyyy") << QStringLiteral("12/06/2026") << QDate(2026, 6, 12);
        QTest::newRow("d/m/yyyy") << QStringLiteral("5/7/2026") << QDate(2026, 7, 5);
        QTest::newRow("dashes") << QStringLiteral("05-07-2026") << QDate(2026, 7, 5);
        QTest::newRow("dots") << QStringLiteral("05.07.2026") << QDate(2026, 7, 5);
        QTest::newRow("dd/mm/yy recent") << QStringLiteral("12/06/26") << QDate(2026, 6, 12);
        QTest::newRow("dd/mm/yy old") << QStringLiteral("12/06/98") << QDate(1998, 6, 12);
        QTest::newRow("yy pivot below") << QStringLiteral("1/1/49") << QDate(2049, 1, 1);
        QTest::newRow("yy pivot at") << QStringLiteral("1/1/50") << QDate(1950, 1, 1);
        QTest::newRow("spaces around") << QStringLiteral(" 12/06/2026 ") << QDate(2026, 6, 12);
        QTest::newRow("leap day") << QStringLiteral("29/02/2028") << QDate(2028, 2, 29);
        QTest::newRow("not a leap year") << QStringLiteral("29/02/2027") << QDate();
        QTest::newRow("31 February") << QStringLiteral("31/02/2026") << QDate();
        QTest::newRow("month 13") << QStringLiteral("12/13/2026") << QDate();
        QTest::newRow("day 0") << QStringLiteral("0/06/2026") << QDate();
        QTest::newRow("mixed separators") << QStringLiteral("12/06-2026") << QDate();
        QTest::newRow("three-digit year") << QStringLiteral("12/06/202") << QDate();
        QTest::newRow("five-digit year") << QStringLiteral("12/06/20261") << QDate();
        QTest::newRow("three-digit day") << QStringLiteral("112/06/2026") << QDate();
        QTest::newRow("three-digit month") << QStringLiteral("12/106/2026") << QDate();
        QTest::newRow("no month") << QStringLiteral("12//2026") << QDate();
        QTest::newRow("text after") << QStringLiteral("12/06/2026 x") << QDate();
        QTest::newRow("no year") << QStringLiteral("12/06") << QDate();
        QTest::newRow("words") << QStringLiteral("sábado") << QDate();
        QTest::newRow("month name") << QStringLiteral("12 jun 2026") << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void datesAreReadAsTheyAreTyped()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        const std::optional<QDate> lida = parseTypedDate(texto);
        QCOMPARE(lida.has_value(), data.isValid());
        if (lida)
            QCOMPARE(*lida, data);
    }

    void timesAreReadAsTheyAreTyped_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("minutos"); // -1: cannot be read
        QTest::newRow("colon") << QStringLiteral("19:30") << 19 * 60 + 30;
        QTest::newRow("h between") << QStringLiteral("19h30") << 19 * 60 + 30;
        QTest::newRow("h alone") << QStringLiteral("19h") << 19 * 60;
        QTest::newRow("hour alone") << QStringLiteral("9") << 9 * 60;
        QTest::newRow("dot") << QStringLiteral("19.30") << 19 * 60 + 30;
        QTest::newRow("trailing h") << QStringLiteral("9:00h") << 9 * 60;
        QTest::newRow("spaces") << QStringLiteral(" 20 h ") << 20 * 60;
        QTest::newRow("hour 24") << QStringLiteral("24:00") << -1;
        QTest::newRow("minute 60") << QStringLiteral("10:60") << -1;
        QTest::newRow("separator alone") << QStringLiteral("9:") << 9 * 60;
        QTest::newRow("one minute digit") << QStringLiteral("9:3") << -1;
        QTest::newRow("three minute digits") << QStringLiteral("9:300") << -1;
        QTest::newRow("three hour digits") << QStringLiteral("123") << -1;
        QTest::newRow("space for separator") << QStringLiteral("19 30") << -1;
        QTest::newRow("words") << QStringLiteral("à tarde") << -1;
    }
    void timesAreReadAsTheyAreTyped()
    {
        QFETCH(QString, texto);
        QFETCH(int, minutos);
        QCOMPARE(parseTypedTime(texto).value_or(-1), minutos);
    }
};

QTEST_GUILESS_MAIN(TestTypedDate)
#include "tst_typeddate.moc"
