#pragma once

#include "RegistroCliente.h"

#include <QString>

// The five file operations the document commands are built from. Every
// failed file-system step raises EInOutError; none of them shows anything.
// A data file is empty, or holds one record in its first 1212 bytes.

// True when the path names an existing ordinary file that is not hidden
// (a name starting with a dot). A link to an ordinary file counts as that file.
bool ArquivoExiste(const QString& caminho);

// Reads the record of an existing file, opened for reading and writing as the
// old program did (a file that may not be written cannot be opened).
// Returns false for an empty file and leaves the record as it was; a file of
// 1 to 1211 bytes is damaged and raises. Nothing past the 1212th byte is read.
bool LerArquivo(const QString& caminho, TRegistroCliente& registro);

// Creates the file with length 0, emptying an existing data file of that name.
// A name that exists as something ArquivoExiste does not count (a hidden
// file, a folder, a link to anything but an ordinary file) is refused and left
// as it was. An empty path does nothing.
void CriarArquivoVazio(const QString& caminho);

// Replaces the file's content with the record's 1212 bytes. The bytes go to a
// temporary file in the same folder first and take the old file's place in
// one step, so a failure at any point leaves the previous content whole.
void GravarArquivo(const QString& caminho, const TRegistroCliente& registro);

// The name with ".DGR" appended when it has no extension. Scanning back from
// the end, the first '.', ':' or '/' decides: a dot means there is one.
QString CompletarExtensao(const QString& nome);
