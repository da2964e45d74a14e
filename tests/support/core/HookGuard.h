#pragma once

#include "platform/runtime/TestHook.h"

#include <utility>

// How a guard sets one seam and gets back what it replaced: a TestHook
// (`&MessageBox::answerer`), or a setter that gives back the hook it
// replaced (`&FileAccessProbe::install`), for the board's hooks that threads
// other than the window's read.
template <typename Seam> struct SeamAccess;

template <typename Signature> struct SeamAccess<TestHook<Signature>*> {
    using Hook = typename TestHook<Signature>::Hook;
    static Hook set(TestHook<Signature>* seam, Hook hook) { return seam->set(std::move(hook)); }
};

template <typename Installed, typename Argument> struct SeamAccess<Installed (*)(Argument)> {
    using Hook = Installed;
    static Hook set(Installed (*install)(Argument), Hook hook) { return install(std::move(hook)); }
};

// Sets `hook` on `seam` while it lives and puts back the one it replaced
// when it goes, so a test that fails halfway leaves no answerer behind for
// the next test. Guards nest: the inner one gives the outer one's hook back,
// and the outermost the one set before any guard (the test main's). In a
// test, set hooks only through guards: HookGuard<&TPrintDialog::answerer>.
template <auto seam> class HookGuard {
    using Access = SeamAccess<decltype(seam)>;

public:
    using Hook = typename Access::Hook;

    explicit HookGuard(Hook hook) : m_previous(Access::set(seam, std::move(hook))) {}
    ~HookGuard() { Access::set(seam, std::move(m_previous)); }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    Hook m_previous;
};
