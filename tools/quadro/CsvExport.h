#pragma once

#include <QList>
#include <QString>

class FiltroTrabalhos;
class QAbstractItemModel;

// How a spreadsheet is to read the table. A spreadsheet set for Brazil
// separates by semicolons (its decimal mark is the comma) and takes a file
// for UTF-8 by its byte-order mark; the plain comma CSV is for others.
struct CsvFormat {
    char separator = ',';
    bool byteOrderMark = false;

    static CsvFormat spreadsheet() { return {';', true}; }
    static CsvFormat commas() { return {',', false}; }
};

// Writes the model's rows, as they are shown, in these of its columns: a line
// of their headers, then one line per row. Dates that can be read are
// written year first (2025-06-10), which spreadsheets take for a date in any
// language; the others as they were typed. The file is saved by the rule of
// every file the programs write whole (FileSave): where it can, a new file
// beside the old one takes its place once the table is whole, keeping owner,
// mode and links; elsewhere the file is written over in place. A named pipe
// is written into, once a program reads it: one that nobody reads is
// refused, rather than the window waiting for a reader. Returns the reason
// of a failure, or an empty text.
QString exportCsv(const QAbstractItemModel& linhas, const QList<int>& colunas,
                  const QString& arquivo, const CsvFormat& formato);

// Writes the 25 fields of the rows as shown, in the columns of the table
// "tipolux-dgr export" writes (TabelaDeCampos) but its last, file_bytes,
// which is for programs; unlike there, the file is named by its whole path
// and a ceremony date that can be read is written year first, as above. As
// there, a damaged file or one that cannot be read is left out, and counted
// in `deFora`.
QString exportAllFields(const FiltroTrabalhos& linhas, const QString& arquivo,
                        const CsvFormat& formato, int& deFora);
