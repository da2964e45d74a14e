#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

// Keeps the application's current hint text: whenever the event queue runs
// empty after some input (also inside modal loops), it looks at the widget
// under the pointer and takes the long part of its hint, or of the nearest
// enclosing widget that has one; once the pointer has left the program's
// windows the text is empty. Emits changed() only when the text changes.
//
// A single-shot zero timer armed by input events does the waiting: it fires
// once the pending events are handled, and costs nothing while nothing moves.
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
    QPoint m_pointer;
    bool m_pointerKnown = false;
    QString m_text;
};
