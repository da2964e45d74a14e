#include "platform/widgets/HintRouter.h"

#include "platform/widgets/Hint.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

HintRouter::HintRouter(QObject* parent) : QObject(parent)
{
    // A window that a modal one blocks gets no mouse events, so nothing
    // arms the timer when the pointer moves over it: while a modal window is
    // open the look is also taken each time the loop is about to wait, once
    // every event before, the pointer's motion included, is handled. (Not
    // always: asking where the pointer is costs a round trip to the display.)
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
                if (QApplication::activeModalWidget())
                    update();
            });
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    // Until the pointer has come over a window of the program there is
    // nothing under it to look at: the windows being built and shown at
    // start cost no round trips.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_pointerCame)
            update();
    });
    qApp->installEventFilter(this);
}

void HintRouter::update()
{
    QString text;
    if (const QWidget* under = QApplication::widgetAt(QCursor::pos())) {
        m_pointerCame = true;
        text = Hint::longPart(Hint::effective(under));
    }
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
        m_pointerCame = true;
        [[fallthrough]];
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
