#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class Diagnostico;

// Whether a file name is that of a data file: it ends in ".DGR" in any letter
// case and is not hidden (a name starting with a dot).
bool nomeDeArquivoDeDados(const char* nome);

// Calls `visitar` with the native path of every data file in `pasta` (a name
// as NativeNames decodes it), in byte order of the names; with `recursivo`, then goes into each
// subfolder in the same order. Links to files count as files; links to folders are not followed, so
// a loop of links cannot trap the walk. Names stay the system's bytes all the way, so two files
// never pass for one. A folder that cannot be read is reported and the walk goes on with the
// others.
void percorrerPasta(const QString& pasta, bool recursivo,
                    const std::function<void(const QByteArray&)>& visitar,
                    Diagnostico& diagnostico);
