#include "platform/widgets/Guard.h"

#include "platform/widgets/Application.h"

void runGuarded(QObject* sender, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        TApplication::handleException(sender, std::current_exception());
    }
}
