#include "platform/widgets/shell/ServerWait.h"

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Failures.h"
#include "platform/widgets/shell/BoxLayout.h"
#include "platform/widgets/shell/KeysBack.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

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
// Its one button, Esc and its close button all stop waiting.
std::unique_ptr<QDialog> buildBox()
{
    QWidget* owner = boxOwner();
    // Its own caption, which says what it waits for wherever the desktop
    // lists it.
    std::unique_ptr<QDialog> box =
        newBox(owner, QStringLiteral("ServerWait"), QStringLiteral("Esperando o servidor"));
    box->setModal(true);

    auto* label = new QLabel(
        QStringLiteral("Esperando o servidor de arquivos, que não responde...\n\n"
                       "Parar de esperar não perde nada: o que foi digitado fica na janela, "
                       "e o arquivo, como estava."),
        box.get());
    label->setObjectName(QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 50);

    auto* stop = new QPushButton(QStringLiteral("&Parar de esperar"), box.get());
    stop->setObjectName(QStringLiteral("Stop"));
    stop->setDefault(true);
    QObject::connect(stop, &QPushButton::clicked, box.get(), &QDialog::reject);

    layOutBox(*box, label, {stop}, owner ? owner->screen() : QGuiApplication::primaryScreen());
    return box;
}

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
    const std::unique_ptr<QDialog> box = buildBox();
    QDialog* shown = box.get();
    waker.onEnd = [shown] { shown->accept(); };
    if (!hasFinished(call))
        execGivingKeysBack(*box);
    waker.onEnd = nullptr;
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
