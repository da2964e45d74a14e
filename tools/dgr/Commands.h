#pragma once

#include <QString>
#include <QStringList>

class Diagnostico;
class QIODevice;

// What every command is given: its arguments (those after the command name),
// standard output and the diagnostics on standard error.
struct Ambiente {
    QStringList argumentos;
    QIODevice& saidaPadrao;
    // A progress line would be drawn over results that come to the terminal.
    bool saidaNoTerminal;
    Diagnostico& diagnostico;
};

int comandoShow(Ambiente& ambiente);
int comandoExport(Ambiente& ambiente);
int comandoFind(Ambiente& ambiente);
int comandoAgenda(Ambiente& ambiente);
int comandoCheck(Ambiente& ambiente);

// Runs the tool on its whole argument list, the program's name first, and
// returns the exit code.
int executar(const QStringList& argumentos, QIODevice& saidaPadrao, bool saidaNoTerminal,
             Diagnostico& diagnostico);
