#pragma once

#include "platform/runtime/TestHook.h"

#include <QtGlobal>

// The help requests of the application: a context request asks for the topic
// with that context number, a command request carries a command number and
// a data value (command 1 with data n is the topic n, command 3 the
// contents). The program configures no help file, so no request shows
// anything or reports anything.
namespace HelpService {

constexpr quint16 kHelpContext = 1;
constexpr quint16 kHelpContents = 3;

void context(qint32 number);
void command(quint16 command, qint32 data);

// Tests watch the requests.
inline TestHook<void(quint16 command, qint32 data)> observer;

} // namespace HelpService
