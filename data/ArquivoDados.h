#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The five file operations the document commands are built from. Every
// failed file-system step raises EInOutError; none of them shows anything.
// A data file is empty, or holds one record in its first 1212 bytes.

// True when the path names an existing ordinary file. A link to an ordinary
// file counts as that file. This system has no hidden attribute: a name
// starting with a dot is an ordinary name here.
bool ArquivoExiste(const QString& path);

// Reads the record of an existing file, opened for reading only: a file the
// user may read but not write opens (its save is then refused).
// Returns false for an empty file and leaves the record as it was; a file of
// 1 to 1211 bytes is damaged and raises. Nothing past the 1212th byte is read.
bool LerArquivo(const QString& path, TRegistroCliente& registro);
// The same, handing `lidos` the bytes its one open read (the file's first
// 1212, fewer for a shorter file) before they are judged: a damaged file's
// bytes are handed over before it raises. A file that cannot be opened or
// read, or is no ordinary file, sets `lidos` to nothing.
bool LerArquivo(const QString& path, TRegistroCliente& registro, std::optional<QByteArray>& lidos);

// Creates the file with length 0, emptying an existing data file of that name.
// A name that exists as something ArquivoExiste does not count (a folder, a
// pipe, a device, a link to anything but an ordinary file) is refused and left
// as it was. An empty path does nothing.
void CriarArquivoVazio(const QString& path);

// Makes the file hold exactly the record's 1212 bytes, keeping what the file
// is: its owner, group, mode, ACL, extended attributes and all its names.
// Where a new file can carry all that (or the file system holds none of it,
// as the gvfs and smbnetfs shares), the bytes go to it first and it takes
// the old file's place in one step, so a failure or a kill at any point leaves
// the old record or the new one whole; elsewhere (a folder the user may not
// write, a file with several names, a colleague's file, a file the user may
// write but not read) the file itself is written over, never emptied first. A link is saved through
// to its file; anything that is not an ordinary file (a pipe, a device, a folder, a link to one)
// and a file the user may not write are refused and left as they were.
void GravarArquivo(const QString& path, const TRegistroCliente& registro);
// The same, setting `copiaDeixada` when a save that failed could not remove
// its new hidden copy either (a share that stopped answering).
void GravarArquivo(const QString& path, const TRegistroCliente& registro, bool& copiaDeixada);

// The name with ".DGR" appended when it has no extension. Scanning back from
// the end, the first '.', ':' or '/' decides: a dot means there is one.
QString CompletarExtensao(const QString& name);
