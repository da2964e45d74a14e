#pragma once

#include <QString>

#include <sys/types.h>

// The reason for a failed file or folder step, in Portuguese, from the
// system's error number.
QString failureReason(int errorCode);

// Why a path of the given kind (st_mode) cannot be read as a data file: a
// folder, a named pipe, a device or a socket is no file of records.
QString unusualFileReason(mode_t mode);
