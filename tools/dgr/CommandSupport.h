#pragma once

#include "tools/common/LeituraDgr.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

class Diagnostico;
class Output;

// Reads a data file for show, export, find and agenda. A file that cannot be
// opened or read, and a damaged one, is reported with its path and reason and
// yields nothing; the command goes on with the next file.
std::optional<LeituraDgr> lerParaUso(const QByteArray& caminhoNativo, Diagnostico& diagnostico);

// Walks each folder in turn (see FolderWalk), reporting the folders that
// cannot be read and keeping the progress line
// on the terminal up to date when comProgresso.
void percorrerPastas(const QStringList& pastas, bool recursivo, bool comProgresso,
                     const std::function<void(const QByteArray&)>& visitar,
                     Diagnostico& diagnostico);

// Sends the rest of the output and gives the exit code: failure when any file
// failed or the output could not be written.
int encerrar(Output& saida, Diagnostico& diagnostico);
