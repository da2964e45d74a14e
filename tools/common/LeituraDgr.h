#pragma once

#include "data/RegistroCliente.h"

#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <sys/stat.h>

// One data file as found on disk. The tool only reads, so the file is opened
// read-only: an archive on a read-only medium or a file the user may not
// write can still be listed and exported.
struct LeituraDgr {
    enum class Estado {
        Vazio,      // 0 bytes: no record
        Danificado, // 1 to 1211 bytes: not a whole record
        Registro,   // the record is in the first 1212 bytes
    };
    Estado estado = Estado::Vazio;
    // The file's length; for a damaged file the bytes that could be read.
    qint64 tamanho = 0;
    TRegistroCliente registro;
    // The file as it was opened, before it was read: who follows a folder
    // tells the next version of the file by it.
    struct stat arquivo {};
};

// Why a file could not be read, in Portuguese, for a message or a row.
class ReadFailure : public std::runtime_error {
public:
    explicit ReadFailure(const QString& reason);
    QString reason() const { return QString::fromUtf8(what()); }
};

// Reads the file at the native path. Only a regular file (or a link to one)
// is read: a pipe or a device would make the read wait for a writer, or
// answer with an endless or empty stream that is no record at all. A failed
// open or read, and any other kind of file, raises ReadFailure.
LeituraDgr lerDgr(const char* caminhoNativo);
