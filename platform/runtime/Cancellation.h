#pragma once

#include <atomic>
#include <memory>

// A file-system call that the interface thread hands to a thread of its own
// can be given up on while the server does not answer: the user stops
// waiting. Nothing can pull the call out of the kernel, but a step that
// cannot be taken back (the rename that puts a save in place, the first byte
// written over a file) asks first whether anyone still waits for it, so a
// save given up on never lands later, when the server comes back.
namespace Cancellation {

using Flag = std::shared_ptr<const std::atomic_bool>;

// True when the call running on this thread has been given up on. A thread
// that runs no such call is never given up on.
bool requested();

// Makes `flag` the one requested() reads on this thread while it lives.
class Scope {
public:
    explicit Scope(Flag flag);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Flag m_previous;
};

} // namespace Cancellation
