#pragma once

#include <QString>

class QAbstractItemModel;

// Writes the rows of the model, as they are shown, to a CSV file: a line of
// column headers, then one line per row, through the companion tool's writer.
// The file is replaced only once it is whole. Returns the reason of a
// failure, or an empty text.
QString exportCsv(const QAbstractItemModel& linhas, const QString& arquivo);
