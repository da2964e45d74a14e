#pragma once

#include "tools/dgr/Command.h"

#include <memory>
#include <vector>

class Diagnostics;
class QIODevice;

std::unique_ptr<Command> makeShowCommand();
std::unique_ptr<Command> makeExportCommand();
std::unique_ptr<Command> makeFindCommand();
std::unique_ptr<Command> makeAgendaCommand();
std::unique_ptr<Command> makeCheckCommand();

// The tool's commands in the order its help lists them.
std::vector<std::unique_ptr<Command>> allCommands();

// Runs the tool on its whole argument list, the program's name first, and
// returns the exit code.
int runTool(const QStringList& arguments, QIODevice& standardOutput, bool outputIsTerminal,
            Diagnostics& diagnostics);
