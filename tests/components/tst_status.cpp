#include "components/Status.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/ShortDate.h"
#include "platform/widgets/controls/TTimer.h"
#include "platform/widgets/shell/Application.h"
#include "tests/support/core/LocaleChild.h"
#include "tests/support/widgets/HookGuards.h"

#include <QAccessible>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QtTest>

namespace {

// The inner areas are found by how they dock: the date on the right, the
// message filling the rest.
TPanel* area(const TStatus& bar, TPanel::Align align)
{
    for (TPanel* panel : bar.findChildren<TPanel*>(Qt::FindDirectChildrenOnly))
        if (panel->align() == align)
            return panel;
    return nullptr;
}

int widthIn(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QString today()
{
    return formatShortDate(QDate::currentDate());
}

// A width no measurement gives, to see whether a tick measured.
const int kUnmeasured = 3;

} // namespace

class TestStatus : public QObject {
    Q_OBJECT
private slots:
    void init();

    void captionKeepsSpaceAndCut_data();
    void captionKeepsSpaceAndCut();
    void firstTickShowsTheDateAndMeasures();
    void showDateOffEmptiesAndOnMeasuresAgain();
    void writingTheSameShowDateStillMeasures();
    void fontChangeMeasuresAtTheNextTickOnly();
    void areasFillTheBarAlongItsParentsBottom();
    void failingTickReachesTheHandlerAndTicksGoOn();
    void theDateFollowsEachLocalesShortPattern_data();
    void theDateFollowsEachLocalesShortPattern();
    void theBarWritesTheDateInTheCaseLocale();
    void readersFindTheBarWithTheDateAndTheHint();

private:
    std::unique_ptr<QWidget> m_owner;
    TStatus* m_bar = nullptr;
    TPanel* m_date = nullptr;
};

void TestStatus::init()
{
    m_owner = std::make_unique<QWidget>();
    m_bar = new TStatus(m_owner.get());
    m_date = area(*m_bar, TPanel::alRight);
    QVERIFY(m_date);
}

void TestStatus::captionKeepsSpaceAndCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QStringLiteral(" ");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral(" abc");
    const QString longText = QString(254, QLatin1Char('a')) + QLatin1Char('z');
    QTest::newRow("255 characters") << longText << QLatin1Char(' ') + longText.left(254);
    QTest::newRow("accents") << QStringLiteral("Calendário") << QStringLiteral(" Calendário");
}

void TestStatus::captionKeepsSpaceAndCut()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    m_bar->setCaption(text);
    QCOMPARE(m_bar->caption(), shown);
    QCOMPARE(area(*m_bar, TPanel::alClient)->caption(), shown);
    QCOMPARE(area(*m_bar, TPanel::alClient)->alignment(), TPanel::taLeftJustify);
}

void TestStatus::firstTickShowsTheDateAndMeasures()
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    QCOMPARE(m_bar->font().family(), arial.family());
    QCOMPARE(m_bar->font().pointSize(), 8);
    QCOMPARE(m_date->caption(), QString());
    QCOMPARE(m_date->width(), widthIn(arial, QStringLiteral("00/00/00")));

    m_bar->TimerTick(nullptr);
    QCOMPARE(m_date->caption(), today());
    QCOMPARE(m_date->width(), widthIn(arial, QStringLiteral("  ") + today()));
}

void TestStatus::showDateOffEmptiesAndOnMeasuresAgain()
{
    m_bar->TimerTick(nullptr);
    const int dated = m_date->width();

    m_bar->setShowDate(false);
    QCOMPARE(m_date->caption(), today()); // nothing changes before the tick
    for (int tick = 0; tick < 2; ++tick) {
        m_bar->TimerTick(nullptr);
        QCOMPARE(m_date->caption(), QString());
        QCOMPARE(m_date->width(), 0);
    }

    m_bar->setShowDate(true);
    m_bar->TimerTick(nullptr);
    QCOMPARE(m_date->caption(), today());
    QCOMPARE(m_date->width(), dated);
}

void TestStatus::writingTheSameShowDateStillMeasures()
{
    m_bar->TimerTick(nullptr);
    const int dated = m_date->width();
    m_date->resize(kUnmeasured, m_date->height());
    m_bar->setShowDate(m_bar->showDate());
    m_bar->TimerTick(nullptr);
    QCOMPARE(m_date->width(), dated);
}

void TestStatus::fontChangeMeasuresAtTheNextTickOnly()
{
    m_bar->TimerTick(nullptr);
    m_date->resize(kUnmeasured, m_date->height());
    m_bar->TimerTick(nullptr);
    QCOMPARE(m_date->width(), kUnmeasured);

    QFont larger = m_bar->font();
    larger.setPixelSize(20);
    m_bar->setFont(larger);
    QCOMPARE(m_date->font(), larger);
    QCOMPARE(m_date->width(), kUnmeasured);
    m_bar->TimerTick(nullptr);
    QCOMPARE(m_date->width(), widthIn(larger, QStringLiteral("  ") + today()));

    m_date->resize(kUnmeasured, m_date->height());
    m_bar->TimerTick(nullptr);
    QCOMPARE(m_date->width(), kUnmeasured);
}

void TestStatus::areasFillTheBarAlongItsParentsBottom()
{
    TPanel parent;
    parent.resize(702, 425);
    auto* bar = new TStatus(&parent);
    TPanel* date = area(*bar, TPanel::alRight);
    TPanel* message = area(*bar, TPanel::alClient);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    const QRect inside = parent.clientRect();
    QCOMPARE(bar->geometry(), QRect(inside.left(), inside.bottom() + 1 - 19, inside.width(), 19));
    bar->TimerTick(nullptr);
    const QRect bevelled = bar->clientRect();
    QCOMPARE(date->geometry().right(), bevelled.right());
    QCOMPARE(date->geometry().height(), bevelled.height());
    QCOMPARE(message->geometry(), bevelled.adjusted(0, 0, -date->width(), 0));

    bar->setShowDate(false);
    bar->TimerTick(nullptr);
    QCOMPARE(message->geometry(), bevelled);
}

void TestStatus::failingTickReachesTheHandlerAndTicksGoOn()
{
    QStringList failures;
    const ExceptionHandlerGuard handler(
        [&failures](QObject*, const std::exception& failure) { failures << failure.what(); });
    auto* timer = m_bar->findChild<TTimer*>();
    QVERIFY(timer);
    timer->setOnTimer([this](QObject* sender) {
        m_bar->TimerTick(sender);
        throw EConvertError(QStringLiteral("tick"));
    });

    QTRY_VERIFY_WITH_TIMEOUT(failures.size() >= 2, 5000);
    QCOMPARE(failures.first(), QStringLiteral("tick"));
    QCOMPARE(m_date->caption(), today());
    // The date the user sees is still written by the ticks that follow.
    m_date->setCaption(QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_date->caption(), today(), 5000);
}

void TestStatus::theDateFollowsEachLocalesShortPattern_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("nothing set") << QString() << QStringLiteral("dd/MM/yyyy");
    QTest::newRow("C") << QStringLiteral("LC_ALL=C") << QStringLiteral("dd/MM/yyyy");
    QTest::newRow("pt_BR") << QStringLiteral("LANG=pt_BR.UTF-8") << QStringLiteral("dd/MM/yyyy");
    QTest::newRow("en_US") << QStringLiteral("LANG=en_US.UTF-8") << QStringLiteral("M/d/yy");
    QTest::newRow("de_DE") << QStringLiteral("LANG=de_DE.UTF-8") << QStringLiteral("dd.MM.yy");
}

void TestStatus::theDateFollowsEachLocalesShortPattern()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QStringList variables{QStringLiteral("EXPECTED_PATTERN=") + pattern};
    if (!locale.isEmpty())
        variables << locale;
    const localechild::Outcome outcome =
        localechild::run(QStringLiteral("theBarWritesTheDateInTheCaseLocale"), variables);
    QVERIFY2(outcome.passed, outcome.output.constData());
}

// Run by theDateFollowsEachLocalesShortPattern in a child process: the date
// as the bar's own timer writes it.
void TestStatus::theBarWritesTheDateInTheCaseLocale()
{
    if (!localechild::isChild())
        QSKIP("runs in a child process of each locale case");
    const QString pattern = qEnvironmentVariable("EXPECTED_PATTERN");
    const auto expected = [&pattern] {
        return QLocale::c().toString(QDate::currentDate(), pattern);
    };
    QTRY_COMPARE_WITH_TIMEOUT(m_date->caption(), expected(), 2000);
    QCOMPARE(m_date->width(), widthIn(m_bar->font(), QStringLiteral("  ") + expected()));
}

// A reader's "read the status bar" looks for a status bar in the window and
// says its parts: the bar is one, and its two areas say what they show.
void TestStatus::readersFindTheBarWithTheDateAndTheHint()
{
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(m_bar);
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Barra de status"));

    m_bar->setCaption(QStringLiteral("Cria um novo arquivo de dados"));
    m_bar->TimerTick(nullptr);
    QStringList parts;
    for (int i = 0; i < bar->childCount(); ++i)
        parts << bar->child(i)->text(QAccessible::Description) + QLatin1String(": ") +
                     bar->child(i)->text(QAccessible::Name).trimmed();
    parts.sort();
    QCOMPARE(parts, (QStringList{QStringLiteral("Data: ") + today(),
                                 QStringLiteral("Dica: Cria um novo arquivo de dados")}));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestStatus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_status.moc"
