#include "platform/runtime/TestHook.h"
#include "tests/support/core/HookGuard.h"

#include <QTest>

#include <utility>

namespace {

// Each hook answers with its own level: 0 for the one set before any guard
// (as the test main sets the message boxes' one), 1 for the outermost guard.
TestHook<int()> g_seam;

// A hook of the other kind, set through a setter that gives back the one it
// replaced.
using Probe = int (*)();
Probe g_probe = nullptr;

Probe installProbe(Probe probe)
{
    return std::exchange(g_probe, probe);
}

template <int level> int probeAt()
{
    return level;
}

// Guards `level` and, inside it, the levels above it up to `depth`; the
// answer is checked on the way in and again once the inner guards are gone.
void nest(int level, int depth)
{
    const HookGuard<&g_seam> guard([level] { return level; });
    QCOMPARE(g_seam(), level);
    if (level < depth)
        nest(level + 1, depth);
    QVERIFY(g_seam);
    QCOMPARE(g_seam(), level);
}

} // namespace

class TestTestHook : public QObject {
    Q_OBJECT

private slots:
    void guardsGiveBackWhatWasSetBeforeThem_data()
    {
        QTest::addColumn<bool>("setBefore");
        QTest::addColumn<int>("depth");
        QTest::newRow("nothing set, one guard") << false << 1;
        QTest::newRow("nothing set, nested guards") << false << 3;
        QTest::newRow("a hook set outside guards, one guard") << true << 1;
        QTest::newRow("a hook set outside guards, nested guards") << true << 3;
    }

    void guardsGiveBackWhatWasSetBeforeThem()
    {
        QFETCH(bool, setBefore);
        QFETCH(int, depth);
        if (setBefore)
            g_seam.set([] { return 0; });
        nest(1, depth);
        if (QTest::currentTestFailed())
            return;
        // With nothing set before, the unit does the real thing again.
        QCOMPARE(static_cast<bool>(g_seam), setBefore);
        if (setBefore)
            QCOMPARE(g_seam(), 0);
        g_seam.set(nullptr);
    }

    void aSetterThatGivesBackItsHookIsGuardedTheSameWay()
    {
        installProbe(&probeAt<0>);
        {
            const HookGuard<&installProbe> outer(&probeAt<1>);
            {
                const HookGuard<&installProbe> inner(&probeAt<2>);
                QCOMPARE(g_probe(), 2);
            }
            QCOMPARE(g_probe(), 1);
        }
        QCOMPARE(g_probe(), 0);
        installProbe(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestTestHook)
#include "tst_testhook.moc"
