#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

class QObject;

// A window's file-system calls run on a thread of their own, so that a
// server that stops answering (a stopped smbd behind smbnetfs or gvfs, a FUSE
// daemon that hangs) never freezes the window: while the call runs, the
// window keeps painting and answering the desktop, though it takes no key or
// click. A call that answers at once returns as it always did, with nothing
// else handled meanwhile. After 1 s without an answer a small box says that
// the program waits for the server, with a button to stop waiting; it closes
// by itself when the call ends.
//
//   if (ServerWait::run(ArquivoExiste, CaminhoArquivo)) ...
//   ServerWait::run(&KnownContent::read, ServerWait::inOut(m_vistos), path,
//                   ServerWait::inOut(Registro));
//
// run() returns what the function returns and throws what it throws, on the
// calling thread, once the call has ended. The call gets copies of the
// arguments and never reaches the caller's objects: a call given up on may
// end long after its window has gone. An argument wrapped in inOut() is
// copied in and, once the call ends (returning or throwing), copied back.
//
// When the user stops waiting, or the program closes meanwhile, run() throws
// EAbort (no message; the command ends there) and drops the call: nothing of
// it is copied back, and the data layer skips, through
// Cancellation::requested(), what it has not yet done and could not take
// back. Called where no application object runs its events on this thread,
// the call simply runs here.
namespace ServerWait {

template <class T> struct InOut {
    T* target;
};

// The argument is copied in, and the call's copy is copied back at its end.
template <class T> InOut<T> inOut(T& target)
{
    return InOut<T>{&target};
}

namespace detail {

// One call handed to a thread, with what its two threads share.
class Call {
public:
    Call();
    virtual ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // Runs the function on the call's copies of the arguments.
    virtual void invoke() = 0;

    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;      // under mutex
    std::exception_ptr failure; // under mutex, set when finished
    QObject* waker = nullptr;   // under mutex: the waiting thread's, while it waits
    const std::shared_ptr<std::atomic_bool> givenUp;
};

// Runs the call on a thread of its own and waits for it as described above.
// Returns once it ended, with what it threw; throws EAbort when given up.
std::exception_ptr wait(const std::shared_ptr<Call>& call);

template <class A> struct IsInOut : std::false_type {
};
template <class T> struct IsInOut<InOut<T>> : std::true_type {
};

// What the call holds of one argument: a copy of its value, or of an
// inOut()'s target.
template <class A> auto keep(A&& argument)
{
    if constexpr (IsInOut<std::decay_t<A>>::value)
        return std::decay_t<decltype(*argument.target)>(*argument.target);
    else
        return std::decay_t<A>(std::forward<A>(argument));
}
template <class A> using Kept = decltype(keep(std::declval<A>()));

// Where a copy goes back to: an inOut()'s target; nowhere for the others.
template <class A> auto targetOf(const A& argument)
{
    if constexpr (IsInOut<A>::value)
        return argument.target;
    else
        return nullptr;
}

template <class Function, class... Args> class Job final : public Call {
public:
    using Result = std::invoke_result_t<Function&, Kept<Args>&...>;
    static_assert(!std::is_reference_v<Result>, "a call hands back values, not references");

    template <class F, class... A>
    explicit Job(F&& f, A&&... arguments)
        : function(std::forward<F>(f)), kept(keep(std::forward<A>(arguments))...)
    {
    }

    void invoke() override
    {
        if constexpr (std::is_void_v<Result>)
            std::apply(function, kept);
        else
            result.emplace(std::apply(function, kept));
    }

    Function function;
    std::tuple<Kept<Args>...> kept;
    std::conditional_t<std::is_void_v<Result>, std::monostate, std::optional<Result>> result;
};

template <class Kept, class Target> void handBack(Kept& kept, Target target)
{
    if constexpr (std::is_pointer_v<Target>)
        *target = std::move(kept);
}

template <class Kept, class Targets, std::size_t... I>
void handBackAll(Kept& kept, const Targets& targets, std::index_sequence<I...>)
{
    (handBack(std::get<I>(kept), std::get<I>(targets)), ...);
}

} // namespace detail

template <class Function, class... Args> auto run(Function&& function, Args&&... arguments)
{
    using Job = detail::Job<std::decay_t<Function>, std::decay_t<Args>...>;
    const auto targets = std::make_tuple(detail::targetOf(std::as_const(arguments))...);
    const auto job =
        std::make_shared<Job>(std::forward<Function>(function), std::forward<Args>(arguments)...);
    const std::exception_ptr failure = detail::wait(job);
    detail::handBackAll(job->kept, targets, std::index_sequence_for<Args...>{});
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<typename Job::Result>)
        return std::move(*job->result);
}

} // namespace ServerWait
