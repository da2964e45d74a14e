#include "platform/runtime/HelpService.h"

namespace HelpService {

void context(qint32 number)
{
    command(kHelpContext, number);
}

void command(quint16 command, qint32 data)
{
    // Without a help file there is no viewer to hand the request to.
    if (observer)
        observer(command, data);
}

} // namespace HelpService
