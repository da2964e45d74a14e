#pragma once

#include <QString>

#include <sys/types.h>

// The words of every failure of a file or folder step, in Portuguese: the
// window's failures (EInOutError), the tools' messages and the board's rows
// all take them from here.

// The reason for a failed step from the system's error number; 0 is a step
// that stopped short without one (a read or a write that ended early).
QString failureReason(int errorCode);

// Why a name that holds a pipe, a device or a folder is not read or saved as
// a data file, when its kind does not matter.
QString notAnOrdinaryFileReason();

// Why a path of the given kind (st_mode) cannot be read as a data file: a
// folder, a named pipe, a device or a socket is no file of records.
QString unusualFileReason(mode_t mode);
