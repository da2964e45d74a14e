#pragma once

#include "data/Identidade.h"
#include "data/LeituraDoRegistro.h"
#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One data file as found on disk: the one reading that the main window
// (LerArquivo, KnownContent), the command-line tool and the job board all
// make, so that they tell files apart by the same states and words. The file
// is opened read-only: an archive on a read-only medium or a file the user
// may not write can still be read.
struct LeituraDgr {
    EstadoDoArquivo estado = EstadoDoArquivo::Vazio;
    // The file's length; for a damaged file the bytes that could be read.
    qint64 tamanho = 0;
    TRegistroCliente registro;
    // The file as it was opened, before it was read: who follows a folder
    // tells the next version of the file by it. None for a file that could
    // not be read.
    Identidade identidade;
    // The system's error number when the file was Ilegivel because a step
    // failed; 0 when it is no ordinary file.
    int erro = 0;
    // Why a damaged or unreadable file holds no record, in Portuguese, for a
    // message or a row ("arquivo danificado: 500 bytes, um registro tem
    // 1212", "permissão negada"); empty for the others.
    QString motivo;
};

// Reads the file at the native path. Only a regular file (or a link to one)
// is read: its kind is asked before it is opened, so a device is never
// opened at all and a pipe never waited on; any other kind of file, and a
// failed step, is Ilegivel with its reason. Nothing past the 1212th byte is
// read. Where `lidos` is given it gets the bytes the read took (none for an
// Ilegivel file).
LeituraDgr lerDgr(const char* caminhoNativo, QByteArray* lidos = nullptr);

// The reading of a data file whose first bytes were read some other way (the
// job board reads a share's files over SMB itself): `lidos` holds what the
// read took, at most a record's bytes, `tamanho` is the file's length and
// `identidade` its identity before it was read. The same states and words
// as lerDgr.
LeituraDgr leituraDgrDe(const QByteArray& lidos, qint64 tamanho, const Identidade& identidade);

// Raises the EInOutError that a reading which found no record it could use
// (Ilegivel or Danificado) stands for: the window's readers report by it.
[[noreturn]] void falharLeitura(const QString& path, const LeituraDgr& leitura);

// The reason a file of `bytes` bytes, fewer than a record's, gives.
QString motivoDeDanificado(qint64 bytes);
