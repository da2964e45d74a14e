#pragma once

#include <functional>
#include <utility>

// The one place where a test takes a unit's outside part over: it answers
// in a person's place (a dialog, a message box) or the desktop's, or it
// watches what the unit asks for. Each such place is one TestHook, named
// `answerer` when the hook answers instead of the real thing and `observer`
// when it only watches. The program never sets one: while none is set the
// unit does the real thing. Tests set hooks only through HookGuard.
template <typename Signature> class TestHook;

template <typename Result, typename... Args> class TestHook<Result(Args...)> {
public:
    using Hook = std::function<Result(Args...)>;

    // Sets `hook` (an empty one: none) and gives back the one it replaced.
    Hook set(Hook hook) { return std::exchange(m_hook, std::move(hook)); }

    explicit operator bool() const { return static_cast<bool>(m_hook); }
    Result operator()(Args... args) const { return m_hook(std::forward<Args>(args)...); }

private:
    Hook m_hook;
};
