#pragma once

#include "RegistroCliente.h"

#include <QtGlobal>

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
};

// Reads the file at the native path. A failed open or read raises
// EInOutError with the system's error number (0 for none).
LeituraDgr lerDgr(const char* caminhoNativo);
