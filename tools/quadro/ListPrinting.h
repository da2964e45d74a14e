#pragma once

#include <QString>

class QAbstractItemModel;
class QPrinter;

// Prints the rows of the model, as they are shown, as a list for the shop's
// wall: one row a line, the title and the column headers at the top of every
// page and the page number at the foot. A text too long for its column is
// cut with an ellipsis. Returns false when the printer could not be started.
bool printList(QPrinter& impressora, const QAbstractItemModel& linhas, const QString& titulo);
