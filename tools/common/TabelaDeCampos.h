#pragma once

#include "tools/common/LeituraDgr.h"

#include <QStringList>

// The table of every field, as "tipolux-dgr export" writes it and the job
// board exports it: a column for the file, then the 25 slots by name.
QStringList cabecalhoDaTabelaDeCampos();

// A file's line of that table: its name as given, then the record's 25 texts
// (empty ones for an empty file).
QStringList linhaDaTabelaDeCampos(const QString& arquivo, const LeituraDgr& leitura);
