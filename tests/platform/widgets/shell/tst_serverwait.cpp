#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Failures.h"
#include "platform/widgets/shell/ServerWait.h"
#include "tests/support/widgets/ServerWaitWatch.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// Holds a call as a server that stopped answering holds it, until released;
// after 10 s it lets it go anyway, so that a wait that froze the test's own
// thread fails the test instead of hanging it.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// What a call saw while it ran, written on its own thread.
struct Seen {
    std::atomic_bool ran{false};
    std::atomic_bool offTheInterfaceThread{false};
    std::atomic_bool givenUp{false};
    std::atomic_bool ended{false};
};

// A call that notes what it saw, waits at the gate (when there is one), adds
// one to `count`, writes `written` into its copy of `text` and throws when
// asked to.
struct Noting {
    std::shared_ptr<Seen> seen;
    std::shared_ptr<Gate> gate;
    bool fails = false;

    int operator()(int& count, QString& text, const QString& written) const
    {
        seen->ran = true;
        seen->offTheInterfaceThread = QThread::currentThread() != qApp->thread();
        if (gate)
            gate->pass();
        seen->givenUp = Cancellation::requested();
        ++count;
        text = written;
        seen->ended = true;
        if (fails)
            throw EInOutError(QStringLiteral("ler"), QStringLiteral("CLIENTE.DGR"), EIO);
        return count * 10;
    }
};

bool waitUntil(const std::atomic_bool& flag)
{
    QElapsedTimer since;
    since.start();
    while (!flag && since.elapsed() < 10000)
        QThread::msleep(5);
    return flag;
}

} // namespace

// File-system calls run on a thread of their own while the window waits for
// them: a call that answers at once changes nothing, a call that hangs leaves
// the window answering and, after a second, a box that stops the wait.
class TestServerWait : public QObject {
    Q_OBJECT

private slots:
    // Answered at once: the value or the failure comes back as if the call
    // had run here, the arguments marked inOut come back changed either way,
    // and no event of the window is handled in between (nothing new runs in
    // the middle of a command where nothing hangs), and no box shows.
    void aQuickCallIsLikeOneRunHere_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("returns") << false;
        QTest::newRow("throws") << true;
    }
    void aQuickCallIsLikeOneRunHere()
    {
        QFETCH(bool, fails);
        const auto seen = std::make_shared<Seen>();
        int count = 1;
        QString text = QStringLiteral("antes");
        QString keptAsGiven = QStringLiteral("antes");
        bool handledMeanwhile = false;
        // Goes with the test, so that a timer it never saw fire cannot fire later.
        const QObject context;
        QTimer::singleShot(0, &context, [&] { handledMeanwhile = true; });

        // A plain argument is the call's own copy: the caller's stays.
        ServerWait::run([](QString& copy) { copy = QStringLiteral("mudado"); }, keptAsGiven);
        std::optional<int> result;
        bool threw = false;
        try {
            result = ServerWait::run(Noting{seen, nullptr, fails}, ServerWait::inOut(count),
                                     ServerWait::inOut(text), QStringLiteral("depois"));
        } catch (const EInOutError&) {
            threw = true;
        }

        QVERIFY(seen->offTheInterfaceThread);
        QVERIFY(!seen->givenUp);
        QCOMPARE(threw, fails);
        QCOMPARE(result, fails ? std::nullopt : std::optional<int>(20));
        QCOMPARE(count, 2);
        QCOMPARE(text, QStringLiteral("depois"));
        QCOMPARE(keptAsGiven, QStringLiteral("antes"));
        QVERIFY(!handledMeanwhile);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!Cancellation::requested());
    }

    // A call that hangs: the window's timers keep running, every tenth of a
    // second; after about a second the box shows; once the call ends, the box
    // closes by itself and its value or failure comes back, with what it did
    // to the inOut arguments. What the caller changed meanwhile is not what
    // the call works on.
    void aHungCallLeavesTheWindowAnswering_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("returns") << false;
        QTest::newRow("throws") << true;
    }
    void aHungCallLeavesTheWindowAnswering()
    {
        QFETCH(bool, fails);
        const auto seen = std::make_shared<Seen>();
        const auto gate = std::make_shared<Gate>();
        int count = 1;
        QString text = QStringLiteral("antes");
        QString given = QStringLiteral("depois");
        const QObject context;
        QTimer::singleShot(300, &context,
                           [&] { given = QStringLiteral("mudado durante a espera"); });
        qint64 openedAfter = -1;
        QElapsedTimer since;
        since.start();
        const WhenTheBoxShows box([&](QDialog&) {
            // The box stays up a little, then the server answers.
            QTimer::singleShot(300, &context, [&] {
                openedAfter = since.elapsed();
                gate->open();
            });
        });
        const Ticker ticker;

        std::optional<int> result;
        bool threw = false;
        try {
            result = ServerWait::run(Noting{seen, gate, fails}, ServerWait::inOut(count),
                                     ServerWait::inOut(text), given);
        } catch (const EInOutError&) {
            threw = true;
        }
        const qint64 returnedAfter = since.elapsed();

        QVERIFY(seen->offTheInterfaceThread);
        QVERIFY(!seen->givenUp);
        // Shown after the second the window waits quietly, and soon after it.
        QVERIFY2(box.shownAfter() >= 950 && box.shownAfter() < 5000,
                 qPrintable(QString::number(box.shownAfter())));
        QVERIFY(openedAfter > 0 && returnedAfter >= openedAfter);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(threw, fails);
        QCOMPARE(result, fails ? std::nullopt : std::optional<int>(20));
        QCOMPARE(count, 2);
        QCOMPARE(text, QStringLiteral("depois"));
        QVERIFY2(ticker.answeredThroughout(returnedAfter), qPrintable(ticker.summary()));
    }

    // Stopping the wait, by the box's button or by Esc, ends the command
    // with EAbort at once, while the call still hangs. Nothing comes back:
    // the inOut arguments stay as they were. When the server answers later,
    // the call learns it was given up on (so it takes no step it cannot take
    // back) and ends on its own copies, long after the caller's are gone.
    void stoppingTheWaitGivesTheCallUp_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("button") << false;
        QTest::newRow("Esc") << true;
    }
    void stoppingTheWaitGivesTheCallUp()
    {
        QFETCH(bool, byEsc);
        const auto seen = std::make_shared<Seen>();
        const auto gate = std::make_shared<Gate>();
        bool aborted = false;
        {
            auto count = std::make_unique<int>(1);
            auto text = std::make_unique<QString>(QStringLiteral("antes"));
            const WhenTheBoxShows box([byEsc](QDialog& shown) {
                if (byEsc)
                    QTest::keyClick(&shown, Qt::Key_Escape);
                else
                    QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("Stop")),
                                      Qt::LeftButton);
            });
            try {
                ServerWait::run(Noting{seen, gate, false}, ServerWait::inOut(*count),
                                ServerWait::inOut(*text), QStringLiteral("depois"));
            } catch (const EAbort&) {
                aborted = true;
            }
            QVERIFY(box.shownAfter() >= 950);
            QVERIFY(aborted);
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            QVERIFY(seen->ran && !seen->ended);
            QCOMPARE(*count, 1);
            QCOMPARE(*text, QStringLiteral("antes"));
        }
        gate->open();
        QVERIFY(waitUntil(seen->ended));
        QVERIFY(seen->givenUp);
        // The call's end wakes nothing here any more.
        QTest::qWait(50);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(TestServerWait)
#include "tst_serverwait.moc"
