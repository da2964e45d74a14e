#include "platform/runtime/Failures.h"
#include "platform/widgets/controls/TTimer.h"

#include <QtTest>

#include <thread>

class TestTTimer : public QObject {
    Q_OBJECT
private slots:
    void ticksWithoutAnEventLoopAreRefused();
};

// A thread Qt did not start has no event loop, so no timer can be had there:
// setting up the ticks must say so instead of never ticking.
void TestTTimer::ticksWithoutAnEventLoopAreRefused()
{
    QString message;
    QTest::ignoreMessage(
        QtWarningMsg,
        "QObject::startTimer: Timers can only be used with threads started with QThread");
    std::thread plain([&] {
        TTimer timer;
        try {
            timer.setOnTimer([](QObject*) {});
        } catch (const Exception& failure) {
            message = failure.message();
        }
    });
    plain.join();
    QCOMPARE(message, QStringLiteral("Não há 'timers' disponíveis"));
}

QTEST_GUILESS_MAIN(TestTTimer)
#include "tst_ttimer.moc"
