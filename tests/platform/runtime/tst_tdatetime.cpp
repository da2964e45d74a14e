#include "platform/runtime/Failures.h"
#include "platform/runtime/TDateTime.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestTDateTime : public QObject {
    Q_OBJECT
private slots:
    void datesCountDaysFromTheEpoch_data();
    void datesCountDaysFromTheEpoch();
    void theWholePartOfTheDaysIsTheDate_data();
    void theWholePartOfTheDaysIsTheDate();
    void outsideTheRangeRaises_data();
    void outsideTheRangeRaises();
    void theTitleNamesTheMonthAndYear_data();
    void theTitleNamesTheMonthAndYear();
    void nowKeepsTheTimeOfDay();
};

void TestTDateTime::datesCountDaysFromTheEpoch_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("days");
    QTest::newRow("epoch") << QDate(1899, 12, 30) << 0.0;
    QTest::newRow("day before the epoch") << QDate(1899, 12, 29) << -1.0;
    QTest::newRow("1900 is no leap year") << QDate(1900, 3, 1) << 61.0;
    QTest::newRow("2000") << QDate(2000, 1, 1) << 36526.0;
    QTest::newRow("leap day 2024") << QDate(2024, 2, 29) << 45351.0;
    QTest::newRow("first day of the range") << QDate(1, 1, 1) << -693593.0;
    QTest::newRow("last day of the range") << QDate(9999, 12, 31) << 2958465.0;
}

void TestTDateTime::datesCountDaysFromTheEpoch()
{
    QFETCH(QDate, date);
    QFETCH(double, days);
    QCOMPARE(TDateTime::fromDate(date).value(), days);
    QCOMPARE(TDateTime::encodeDate(date.year(), date.month(), date.day()).value(), days);
    QCOMPARE(TDateTime(days).date(), date);
}

// The whole part is the date on both sides of the epoch; the fraction is
// only the time of day.
void TestTDateTime::theWholePartOfTheDaysIsTheDate_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDate>("date");
    QTest::newRow("evening after the epoch") << 2.75 << QDate(1900, 1, 1);
    QTest::newRow("morning before the epoch") << -1.25 << QDate(1899, 12, 29);
    QTest::newRow("last moment of the range") << 2958465.999 << QDate(9999, 12, 31);
    QTest::newRow("first day's noon") << -693593.5 << QDate(1, 1, 1);
}

void TestTDateTime::theWholePartOfTheDaysIsTheDate()
{
    QFETCH(double, days);
    QFETCH(QDate, date);
    QCOMPARE(TDateTime(days).date(), date);
}

void TestTDateTime::outsideTheRangeRaises_data()
{
    QTest::addColumn<double>("days");
    QTest::newRow("day after 31 Dec 9999") << 2958466.0;
    QTest::newRow("day before 1 Jan 0001") << -693594.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
}

void TestTDateTime::outsideTheRangeRaises()
{
    QFETCH(double, days);
    const TDateTime value(days);
    QVERIFY(!value.isInRange());
    QVERIFY_THROWS_EXCEPTION(EConvertError, value.date());
    QVERIFY_THROWS_EXCEPTION(EConvertError, formatMonthYear(value));
}

void TestTDateTime::theTitleNamesTheMonthAndYear_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("title");
    const char* const names[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                 "Maio",     "Junho",     "Julho",    "Agosto",
                                 "Setembro", "Outubro",   "Novembro", "Dezembro"};
    for (int month = 1; month <= 12; ++month)
        QTest::addRow("%d", month) << QDate(2024, month, 15)
                                   << QString::fromUtf8(names[month - 1]) + QStringLiteral(" 2024");
    QTest::newRow("year padded to four digits") << QDate(7, 3, 1) << QStringLiteral("Março 0007");
    QTest::newRow("last month of the range")
        << QDate(9999, 12, 31) << QStringLiteral("Dezembro 9999");
}

void TestTDateTime::theTitleNamesTheMonthAndYear()
{
    QFETCH(QDate, date);
    QFETCH(QString, title);
    QCOMPARE(formatMonthYear(TDateTime::fromDate(date)), title);
    // A time of day changes nothing.
    QCOMPARE(formatMonthYear(TDateTime::fromDate(date) + 0.99), title);
}

void TestTDateTime::nowKeepsTheTimeOfDay()
{
    const QDateTime before = QDateTime::currentDateTime();
    const TDateTime moment = TDateTime::now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(moment.date() == before.date() || moment.date() == after.date());
    const double fraction = moment.value() - std::trunc(moment.value());
    const double expected = before.time().msecsSinceStartOfDay() / 86400000.0;
    if (before.date() == after.date())
        QVERIFY(fraction > expected - 1e-9 && fraction - expected < 1.0 / 24);
}

QTEST_GUILESS_MAIN(TestTDateTime)
#include "tst_tdatetime.moc"
