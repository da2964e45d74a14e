#pragma once

#include "data/LeituraDgr.h"

#include <QStringList>

#include <functional>

// The table of every field, as "tipolux-dgr export" writes it and the job
// board exports it: a column for the file, then the 25 slots by name.
QStringList cabecalhoDaTabelaDeCampos();

// A file's line of that table: its name as given, then the 25 texts that
// `campo` gives for the slots' indices.
QStringList linhaDaTabelaDeCampos(const QString& arquivo,
                                  const std::function<QString(int indice)>& campo);
// The same line from the file as read (empty texts for an empty file).
QStringList linhaDaTabelaDeCampos(const QString& arquivo, const LeituraDgr& leitura);
