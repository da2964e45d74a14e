#include "platform/widgets/HintRouter.h"

#include "platform/widgets/Hint.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

HintRouter::HintRouter(QObject* parent) : QObject(parent)
{
    // Every event before the wait is handled, pointer motion over a window
    // that a modal one blocks included, which reaches no widget.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &HintRouter::update);
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &HintRouter::update);
    qApp->installEventFilter(this);
}

void HintRouter::update()
{
    QString text;
    if (const QWidget* under = QApplication::widgetAt(QCursor::pos()))
        text = Hint::longPart(Hint::effective(under));
    if (text != m_text) {
        m_text = text;
        emit changed();
    }
}

bool HintRouter::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Show:
    case QEvent::Hide:
        if (!m_idle.isActive())
            m_idle.start();
        break;
    default:
        break;
    }
    return false;
}
