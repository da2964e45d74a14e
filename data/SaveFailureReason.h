#pragma once

#include "data/FileSave.h"

#include <QString>

// What a failed save tells, for the record's save and the export's table
// alike: the words of its reason, and the EInOutError the window's save
// raises with them and with the system's error number.
QString saveFailureReason(const SaveFailure& failure);
[[noreturn]] void raiseSaveFailure(const QString& path, const SaveFailure& failure);
