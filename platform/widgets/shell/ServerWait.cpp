#include "platform/widgets/shell/ServerWait.h"

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Failures.h"
#include "platform/widgets/shell/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// Offers a key to the shortcuts of its window, as the window system's own
// key does (QtGui's, which its test library uses too): true when a shortcut
// took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace {

// A disk that answers at once is waited for plainly, with no event handled
// meanwhile, so that nothing changes where nothing hangs: a local save,
// synced, takes a few milliseconds. This much keeps well within the tenth of
// a second in which a window must answer.
constexpr std::chrono::milliseconds kPlainWait{50};
// How long the window waits quietly before it says what it waits for.
constexpr int kBoxAfterMs = 1000;

// Lives on the waiting thread while it waits; the call's thread posts to it
// when the call ends, which wakes whichever wait is going on.
class Waker : public QObject {
public:
    std::function<void()> onEnd;
};

// While it lives, the call's end wakes `waker`; after, it wakes nothing, so
// that a call given up on never reaches a waker that has gone.
class WakerInstalled {
public:
    WakerInstalled(ServerWait::detail::Call& call, Waker& waker) : m_call(call)
    {
        const std::lock_guard lock(m_call.mutex);
        m_call.waker = &waker;
    }
    ~WakerInstalled()
    {
        const std::lock_guard lock(m_call.mutex);
        m_call.waker = nullptr;
    }
    WakerInstalled(const WakerInstalled&) = delete;
    WakerInstalled& operator=(const WakerInstalled&) = delete;

private:
    ServerWait::detail::Call& m_call;
};

// The call's own thread. It holds the call, so what the call works on lives
// as long as the call runs, also once nobody waits for it any more.
void work(const std::shared_ptr<ServerWait::detail::Call>& call)
{
    std::exception_ptr failure;
    {
        const Cancellation::Scope scope(call->givenUp);
        try {
            call->invoke();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    const std::lock_guard lock(call->mutex);
    call->finished = true;
    call->failure = failure;
    if (auto* waker = static_cast<Waker*>(call->waker))
        QMetaObject::invokeMethod(
            waker,
            [waker] {
                if (waker->onEnd)
                    waker->onEnd();
            },
            Qt::QueuedConnection);
    call->ended.notify_all();
}

bool hasFinished(ServerWait::detail::Call& call)
{
    const std::lock_guard lock(call.mutex);
    return call.finished;
}

// The box that says what the window waits for, over the window in front.
// It takes no keys: the clerk may go on typing while it shows (a space or an
// Enter must not stop the wait), and what is typed reaches the window once
// the wait ends. Its button, a click on its close button, and Esc stop
// waiting.
std::unique_ptr<QDialog> buildBox()
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    auto box = std::make_unique<QDialog>(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint |
                                                    Qt::WindowDoesNotAcceptFocus);
    box->setObjectName(QStringLiteral("ServerWait"));
    // Its own caption, which says what it waits for wherever the desktop
    // lists it.
    box->setWindowTitle(QStringLiteral("Esperando o servidor"));
    box->setAttribute(Qt::WA_ShowWithoutActivating);

    auto* label = new QLabel(
        QStringLiteral("Esperando o servidor de arquivos, que não responde...\n\n"
                       "Parar de esperar (Esc) não perde nada: o que foi digitado fica na "
                       "janela, e o arquivo, como estava."),
        box.get());
    label->setObjectName(QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 50);

    auto* stop = new QPushButton(QStringLiteral("&Parar de esperar"), box.get());
    stop->setObjectName(QStringLiteral("Stop"));
    stop->setFocusPolicy(Qt::NoFocus);
    stop->setAutoDefault(false);
    QObject::connect(stop, &QPushButton::clicked, box.get(), &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(stop);
    row->addStretch();
    auto* layout = new QVBoxLayout(box.get());
    layout->addWidget(label);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box->adjustSize();
    centerOnScreen(box.get(), owner ? owner->screen() : QGuiApplication::primaryScreen());
    return box;
}

// While the box shows, the program's other windows take no key or click, as
// in the first second; the keys are kept, in order, for the widget they were
// typed into, and handed to it once the wait ends, so nothing typed is lost.
// Esc stops the wait. The box itself takes its clicks.
class InputHeld : public QObject {
public:
    explicit InputHeld(QDialog& box) : m_box(box) { qApp->installEventFilter(this); }
    ~InputHeld() override { qApp->removeEventFilter(this); }
    InputHeld(const InputHeld&) = delete;
    InputHeld& operator=(const InputHeld&) = delete;

    // The keys kept go to their widgets once the command that waited has
    // ended, as if typed then: a shortcut among them (Ctrl+B) runs its
    // command, the rest are typed where they were.
    void handOver()
    {
        QTimer::singleShot(0, qApp,
                           [keys = std::move(m_keys)] { typeAgain(keys, kActivationTries); });
        m_keys.clear();
    }

private:
    using Keys = std::vector<std::pair<QPointer<QObject>, std::shared_ptr<QKeyEvent>>>;
    static constexpr int kActivationTries = 50;

    // A window's shortcuts answer only while it is the active one, which it
    // becomes again a moment after the box goes.
    static void typeAgain(const Keys& keys, int tries)
    {
        const auto alive =
            std::find_if(keys.begin(), keys.end(), [](const auto& kept) { return kept.first; });
        if (alive == keys.end())
            return;
        QWidget* window = static_cast<QWidget*>(alive->first.data())->window();
        if (!window->isActiveWindow() && tries > 0) {
            window->activateWindow();
            QTimer::singleShot(10, qApp, [keys, tries] { typeAgain(keys, tries - 1); });
            return;
        }
        for (const auto& [target, key] : keys) {
            if (!target)
                continue;
            if (key->type() == QEvent::KeyPress &&
                qt_sendShortcutOverrideEvent(target, key->timestamp(), key->key(), key->modifiers(),
                                             key->text(), key->isAutoRepeat(),
                                             ushort(key->count())))
                continue;
            QCoreApplication::sendEvent(target, key.get());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() == &m_box)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here, so no shortcut of the window runs meanwhile.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                if (event->type() == QEvent::KeyPress)
                    m_box.reject();
                return true;
            }
            m_keys.emplace_back(
                widget, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                    key->nativeScanCode(), key->nativeVirtualKey(),
                                                    key->nativeModifiers(), key->text(),
                                                    key->isAutoRepeat(), key->count()));
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    QDialog& m_box;
    Keys m_keys;
};

// Waits for the call while the window paints and answers: for a second
// without taking a key or a click, then with the box up. Returns when the
// call ends, when the user stops waiting, or when the program closes (which
// ends every event loop).
void waitAnswering(ServerWait::detail::Call& call, Waker& waker, const QElapsedTimer& since)
{
    {
        QEventLoop loop;
        bool boxDue = false;
        QTimer boxTimer;
        boxTimer.setSingleShot(true);
        QObject::connect(&boxTimer, &QTimer::timeout, &loop, [&] {
            boxDue = true;
            loop.quit();
        });
        waker.onEnd = [&loop] { loop.quit(); };
        boxTimer.start(std::max(0, kBoxAfterMs - int(since.elapsed())));
        if (!hasFinished(call))
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        waker.onEnd = nullptr;
        if (!boxDue || hasFinished(call))
            return;
    }
    const QPointer<QWidget> before = QApplication::activeWindow();
    const std::unique_ptr<QDialog> box = buildBox();
    InputHeld held(*box);
    QDialog* shown = box.get();
    waker.onEnd = [shown] { shown->accept(); };
    if (!hasFinished(call)) {
        // Not modal, so the keys still reach the window, to be kept; the
        // wait ends as the box closes.
        QEventLoop loop;
        QObject::connect(shown, &QDialog::finished, &loop, &QEventLoop::quit);
        box->show();
        loop.exec();
    }
    waker.onEnd = nullptr;
    box->hide();
    // The keys stay with the window they went to before the box, also where
    // a platform without a window manager made the box the active one.
    if (before && before->isVisible() && QApplication::activeWindow() != before)
        before->activateWindow();
    held.handOver();
}

} // namespace

namespace ServerWait::detail {

Call::Call() : givenUp(std::make_shared<std::atomic_bool>(false)) {}

Call::~Call() = default;

std::exception_ptr wait(const std::shared_ptr<Call>& call)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        try {
            call->invoke();
        } catch (...) {
            return std::current_exception();
        }
        return {};
    }

    QElapsedTimer since;
    since.start();
    Waker waker;
    const WakerInstalled installed(*call, waker);
    std::thread(work, call).detach();
    {
        std::unique_lock lock(call->mutex);
        if (call->ended.wait_for(lock, kPlainWait, [&] { return call->finished; }))
            return call->failure;
    }
    waitAnswering(*call, waker, since);
    {
        const std::lock_guard lock(call->mutex);
        if (call->finished)
            return call->failure;
        call->givenUp->store(true);
    }
    throw EAbort();
}

} // namespace ServerWait::detail
