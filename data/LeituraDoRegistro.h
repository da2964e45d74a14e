#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>

#include <cstddef>

// What a data file holds, as a reader finds it: the main program, the
// command-line tool and the job board tell files apart by these alone.
enum class EstadoDoArquivo {
    Registro,   // the record is whole in the first 1212 bytes
    Vazio,      // 0 bytes: no record yet
    Danificado, // 1 to 1211 bytes: not a whole record
    Ilegivel,   // the system refused to open or read it
};

// What reading one record from an open file found.
struct RegistroLido {
    EstadoDoArquivo estado = EstadoDoArquivo::Vazio;
    std::size_t bytes = 0; // read before the end of the file, at most one record's
    int erro = 0;          // the system's error number when the file was Ilegivel
};

// Reads the record at the descriptor's position, through short reads and
// interrupted calls; whatever follows the 1212th byte is not read. The record
// is written only when it is whole, so a damaged file leaves the caller's
// record as it was. Where `lidos` is given it gets the bytes read, whole
// record or not (none when the read failed).
RegistroLido lerRegistro(int fd, TRegistroCliente& registro, QByteArray* lidos = nullptr);

// What the first `n` bytes of a file, read some other way (at most a
// record's), hold: the same states as lerRegistro, the record written only
// when it is whole.
RegistroLido registroDe(const char* bytes, std::size_t n, TRegistroCliente& registro);
