#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

// What a test watches while a call waits for the server: whether the window
// kept answering, and when the waiting box showed.

// Ticks every 20 ms while it lives, noting how often two ticks lay more than
// a tenth of a second apart: the window did not answer in that time.
class Ticker {
public:
    Ticker()
    {
        m_since.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_since.elapsed();
            if (now - m_last > 100)
                ++m_missed;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            ++m_ticks;
        });
        m_timer.start(20);
    }
    int ticks() const { return m_ticks; }
    int missed() const { return m_missed; }
    qint64 longest() const { return m_longest; }
    // A busy machine can hold a tick back now and then; a window that stopped
    // answering holds back every one. True when, over `milliseconds`, at
    // least half the ticks came, at most two gaps passed a tenth of a second,
    // and none a second.
    bool answeredThroughout(qint64 milliseconds) const
    {
        return m_ticks >= milliseconds / 20 / 2 && m_missed <= 2 && m_longest < 1000;
    }
    QString summary() const
    {
        return QStringLiteral("%1 ticks, %2 gaps over 100 ms, longest %3 ms")
            .arg(m_ticks)
            .arg(m_missed)
            .arg(m_longest);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
    int m_missed = 0;
};

// Watches for the box that says the window waits for the server; once it is
// up, notes when and does `action` with it.
class WhenTheBoxShows {
public:
    explicit WhenTheBoxShows(std::function<void(QDialog& box)> action) : m_action(std::move(action))
    {
        m_since.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String("ServerWait"))
                return;
            m_shownAfter = m_since.elapsed();
            m_poll.stop();
            m_action(*box);
        });
        m_poll.start(5);
    }
    // Milliseconds from this watch's start to the box; -1 while it never showed.
    qint64 shownAfter() const { return m_shownAfter; }

private:
    std::function<void(QDialog&)> m_action;
    QTimer m_poll;
    QElapsedTimer m_since;
    qint64 m_shownAfter = -1;
};
