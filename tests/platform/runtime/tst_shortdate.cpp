#include "platform/runtime/ShortDate.h"
#include "tests/support/core/LocaleChild.h"

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDate kNatal(2026, 12, 24);
const QDate kReis(2026, 1, 5);

} // namespace

class TestShortDate : public QObject {
    Q_OBJECT
private slots:
    // The rule over the short formats of Qt's own locale data.
    void regionalPatternsKeepTheirNumericForm_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const QString& pattern, const char* kept,
                            const char* text) {
            QTest::newRow(name) << pattern << QString::fromLatin1(kept)
                                << QString::fromLatin1(text);
        };
        const auto of = [](const char* locale) {
            return QLocale(QString::fromLatin1(locale)).dateFormat(QLocale::ShortFormat);
        };
        row("pt_BR", of("pt_BR"), "dd/MM/yyyy", "24/12/2026");
        row("en_US", of("en_US"), "M/d/yy", "12/24/26");
        row("de_DE", of("de_DE"), "dd.MM.yy", "24.12.26");
        row("ja_JP: ten characters", of("ja_JP"), "yyyy/MM/dd", "2026/12/24");
        row("en_CA", of("en_CA"), "yyyy-MM-dd", "2026-12-24");
        row("C spells the month", of("C"), "dd/MM/yyyy", "24/12/2026");
        row("ko_KR: eleven characters at most", of("ko_KR"), "dd/MM/yyyy", "24/12/2026");
        row("hu_HU: thirteen characters", of("hu_HU"), "dd/MM/yyyy", "24/12/2026");
        row("bg_BG: a word after the year", of("bg_BG"), "dd/MM/yyyy", "24/12/2026");
        row("ar_EG: direction marks", of("ar_EG"), "dd/MM/yyyy", "24/12/2026");
        row("fa_IR: its order in Latin digits", of("fa_IR"), "yyyy/M/d", "2026/12/24");
        row("weekday name", QStringLiteral("ddd dd/MM"), "dd/MM/yyyy", "24/12/2026");
        row("no day", QStringLiteral("MM/yyyy"), "dd/MM/yyyy", "24/12/2026");
        row("empty", QString(), "dd/MM/yyyy", "24/12/2026");
    }
    void regionalPatternsKeepTheirNumericForm()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, kept);
        QFETCH(QString, text);
        QCOMPARE(numericShortPattern(pattern), kept);
        QCOMPARE(QLocale::c().toString(kNatal, kept), text);
    }

    // The whole path from the environment to the texts, one process per case,
    // each locale compiled by localedef as a machine set to it has it: the
    // status bar's date, the ceremony date the calendar writes, and that
    // date read back as the same day, as the board, the agenda and the check
    // read it; a Brazilian date from another machine is read too.
    void eachLocaleWritesAndReadsItsDates_data()
    {
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("december");
        QTest::addColumn<QString>("january");
        const QString br1 = QStringLiteral("24/12/2026");
        const QString br2 = QStringLiteral("05/01/2026");
        const QString de1 = QStringLiteral("24.12.26");
        const QString de2 = QStringLiteral("05.01.26");
        const auto lang = [](const char* name) {
            return QStringList{QLatin1String("LANG=") + QLatin1String(name)};
        };
        QTest::newRow("C") << QStringList{"LC_ALL=C"} << br1 << br1 << br2;
        QTest::newRow("C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << br1 << br1 << br2;
        QTest::newRow("POSIX") << lang("POSIX") << br1 << br1 << br2;
        QTest::newRow("nothing set") << QStringList() << br1 << br1 << br2;
        QTest::newRow("pt_BR") << lang("pt_BR.UTF-8") << br1 << br1 << br2;
        QTest::newRow("en_US") << lang("en_US.UTF-8") << QStringLiteral("12/24/26")
                               << QStringLiteral("12/24/26") << QStringLiteral("1/5/26");
        QTest::newRow("sv_SE") << lang("sv_SE.UTF-8") << QStringLiteral("2026-12-24")
                               << QStringLiteral("2026-12-24") << QStringLiteral("2026-01-05");
        QTest::newRow("de_DE") << lang("de_DE.UTF-8") << de1 << de1 << de2;
        QTest::newRow("ja_JP") << lang("ja_JP.UTF-8") << QStringLiteral("2026/12/24")
                               << QStringLiteral("2026/12/24") << QStringLiteral("2026/01/05");
        QTest::newRow("LC_TIME before LANG")
            << QStringList{"LANG=C.UTF-8", "LC_TIME=de_DE.UTF-8"} << de1 << de1 << de2;
        QTest::newRow("LC_TIME=C before LANG")
            << QStringList{"LANG=de_DE.UTF-8", "LC_TIME=C"} << br1 << br1 << br2;
        QTest::newRow("LC_ALL before all")
            << QStringList{"LANG=de_DE.UTF-8", "LC_TIME=de_DE.UTF-8", "LC_ALL=C.UTF-8"} << br1
            << br1 << br2;
        QTest::newRow("unknown locale") << lang("xx_YY.UTF-8") << br1 << br1 << br2;
        // The status bar shows the long form; only the slot needs ten characters.
        QTest::newRow("hu_HU: too long for the slot")
            << lang("hu_HU.UTF-8") << QStringLiteral("2026. 12. 24.") << br1 << br2;
        QTest::newRow("fa_IR: Latin digits in the slot")
            << lang("fa_IR.UTF-8")
            << QLocale(QStringLiteral("fa_IR")).toString(kNatal, QLocale::ShortFormat)
            << QStringLiteral("2026/12/24") << QStringLiteral("2026/1/5");
    }
    void eachLocaleWritesAndReadsItsDates()
    {
        QFETCH(QStringList, locale);
        QFETCH(QString, status);
        QFETCH(QString, december);
        QFETCH(QString, january);
        const localechild::Outcome outcome =
            localechild::run(QStringLiteral("theDatesAreWrittenAndReadInTheCaseLocale"),
                             locale + compiledLocales() +
                                 QStringList{QStringLiteral("EXPECTED_STATUS=") + status,
                                             QStringLiteral("EXPECTED_DECEMBER=") + december,
                                             QStringLiteral("EXPECTED_JANUARY=") + january});
        QVERIFY2(outcome.passed, outcome.output.constData());
    }

    // Run by eachLocaleWritesAndReadsItsDates in a child process.
    void theDatesAreWrittenAndReadInTheCaseLocale()
    {
        if (!localechild::isChild())
            QSKIP("runs in a child process of each locale case");
        QCOMPARE(formatShortDate(kNatal), qEnvironmentVariable("EXPECTED_STATUS"));
        QCOMPARE(formatSlotDate(kNatal), qEnvironmentVariable("EXPECTED_DECEMBER"));
        QCOMPARE(formatSlotDate(kReis), qEnvironmentVariable("EXPECTED_JANUARY"));
        for (const QDate& day : {kNatal, kReis, QDate(2028, 3, 7), QDate(1999, 12, 31)})
            QCOMPARE(parseSlotDate(formatSlotDate(day)), std::optional<QDate>(day));
        QCOMPARE(parseSlotDate(u"24/12/2026"), std::optional<QDate>(kNatal));
        QCOMPARE(parseSlotDate(u" 5.1.26 "), std::optional<QDate>(kReis));
        QCOMPARE(parseSlotDate(u"31/02/2026"), std::optional<QDate>());
    }

private:
    // The locales of the cases, compiled once into a folder of the test's own,
    // as the variable a child finds them by.
    static QStringList compiledLocales()
    {
        static QTemporaryDir folder;
        static const bool compiled = [] {
            for (const char* name :
                 {"pt_BR", "en_US", "sv_SE", "de_DE", "ja_JP", "hu_HU", "fa_IR"}) {
                QProcess localedef;
                localedef.setStandardOutputFile(QProcess::nullDevice());
                localedef.setStandardErrorFile(QProcess::nullDevice());
                localedef.start(QStringLiteral("localedef"),
                                {QStringLiteral("-i"), QLatin1String(name), QStringLiteral("-f"),
                                 QStringLiteral("UTF-8"),
                                 folder.filePath(QLatin1String(name) + QLatin1String(".UTF-8"))});
                localedef.waitForFinished(60000);
            }
            return true;
        }();
        Q_UNUSED(compiled);
        return {QStringLiteral("LOCPATH=") + folder.path()};
    }
};

QTEST_GUILESS_MAIN(TestShortDate)
#include "tst_shortdate.moc"
