#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QPrinter;

// Prints the rows of the model, as they are shown, in these of its columns,
// as a list read at the shop's counter: the title, a legend and the column
// headers at the top of every page and the page number at the foot. Each
// column is as wide as its longest text; when they do not fit side by side
// the page turns to landscape, and the widest columns share what is left and
// wrap their texts onto more lines, so no text is ever cut. A first column
// marks today's jobs, this week's and the files with a problem in words
// (ModeloTrabalhos::MarcaRole), which black-and-white paper keeps. Without
// the file's column, a row's problem names its file. Returns false when the
// printer could not be started.
bool printList(QPrinter& impressora, const QAbstractItemModel& linhas, const QList<int>& colunas,
               const QString& titulo);
