#include "platform/runtime/Cancellation.h"

#include <utility>

namespace {
thread_local Cancellation::Flag t_current;
} // namespace

namespace Cancellation {

bool requested()
{
    return t_current && t_current->load();
}

Scope::Scope(Flag flag) : m_previous(std::exchange(t_current, std::move(flag))) {}

Scope::~Scope()
{
    t_current = std::move(m_previous);
}

} // namespace Cancellation
