#include "platform/widgets/HintRouter.h"

#include "platform/widgets/Hint.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

HintRouter::HintRouter(QObject* parent) : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &HintRouter::update);
    qApp->installEventFilter(this);
}

void HintRouter::update()
{
    QString text;
    if (m_pointerKnown) {
        if (const QWidget* under = QApplication::widgetAt(m_pointer))
            text = Hint::longPart(Hint::effective(under));
    }
    if (text != m_text) {
        m_text = text;
        emit changed();
    }
}

bool HintRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType()) {
            m_pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            m_pointerKnown = true;
        }
        break;
    case QEvent::Enter:
        if (watched->isWidgetType()) {
            m_pointer = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
            m_pointerKnown = true;
        }
        break;
    case QEvent::Leave:
        // Leaving a window without entering another of ours leaves the pointer
        // over nothing of the program's, where no mouse event follows it.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            m_pointerKnown = false;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Show:
    case QEvent::Hide:
        break;
    default:
        return false;
    }
    if (!m_idle.isActive())
        m_idle.start();
    return false;
}
