#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Keeps the application's current hint text: whenever the event queue runs
// empty (also inside modal loops) it looks at the widget under the pointer
// and takes the long part of its hint, or of the nearest enclosing widget
// that has one; over none of the program's windows the text is empty. Emits
// changed() only when the text changes.
//
// The pointer is asked where it is rather than followed through mouse
// events: a window behind a modal one gets none, yet its hints still reach
// the status bar. The look is taken each time the loop is about to wait for
// the next event; loops that never wait (processEvents) get it from a
// single-shot zero timer that input events arm instead.
class HintRouter : public QObject {
    Q_OBJECT
public:
    explicit HintRouter(QObject* parent = nullptr);
    QString text() const { return m_text; }

    // Looks again now, as the idle step does.
    void update();

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_idle;
    QString m_text;
};
