#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A timer as the forms expect it: it ticks every Interval milliseconds while
// it is enabled and has an OnTimer handler. The handler runs through the
// failure guard, so a failing tick goes to the application's failure handler
// and the timer goes on ticking.
class TTimer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender)>;

    explicit TTimer(QObject* owner = nullptr);

    // Each setter starts or stops the ticks to match; it throws Exception
    // "Não há 'timers' disponíveis" when ticks are wanted and the system gives
    // no timer (no event loop in the calling thread).
    void setInterval(int milliseconds);
    void setEnabled(bool enabled);
    void setOnTimer(Handler handler);

private:
    void update();
    void tick();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
    Handler m_onTimer;
};
