#pragma once

#include <QByteArrayView>
#include <QString>

class Output;

// Rows of comma-separated values as RFC 4180 has them: a field holding the
// separator, a double quote or a line break is put in double quotes with its
// quotes doubled, and every row ends in CR LF. Texts are written in UTF-8.
// The separator is a comma, or a semicolon for spreadsheets set for a
// language whose decimal mark is the comma.
//
// With guardFormulas, a field a spreadsheet would take for a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets an
// apostrophe in front, as is common practice against formulas hidden in
// exported data: a client's name "=HYPERLINK(...)" must not become a live
// link or command when the table is opened.
class CsvWriter {
public:
    CsvWriter(Output& output, bool guardFormulas, char separator = ',')
        : m_output(output), m_guard(guardFormulas), m_separator(separator)
    {
    }

    void field(QByteArrayView utf8);
    void field(const QString& text) { field(QByteArrayView(text.toUtf8())); }
    void endRow();

    // Whether the guard puts an apostrophe before this field.
    static bool looksLikeFormula(QByteArrayView utf8);

private:
    Output& m_output;
    bool m_guard;
    char m_separator;
    bool m_rowStart = true;
};
