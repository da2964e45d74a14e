#include "tools/common/CsvWriter.h"

#include "tools/common/Output.h"

namespace {

bool needsQuotes(QByteArrayView utf8, char separator)
{
    for (const char c : utf8) {
        if (c == separator || c == '"' || c == '\n' || c == '\r')
            return true;
    }
    return false;
}

// A phone number or a plain number as a shop types it: "+55 (21) 9999-0000",
// "-3", "(21) 2222.3333". Without letters a formula can name no function,
// cell or other program, so at worst a spreadsheet does sums with it; the
// apostrophe would show in every such cell and spoil the number instead.
bool looksLikeNumber(QByteArrayView utf8)
{
    bool digit = false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!(c == ' ' || c == '(' || c == ')' || c == '.' || c == '-' ||
                   (c == '+' && i == 0)))
            return false;
    }
    return digit;
}

} // namespace

bool CsvWriter::looksLikeFormula(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return false;
    switch (utf8.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return !looksLikeNumber(utf8);
    default:
        return false;
    }
}

void CsvWriter::field(QByteArrayView utf8)
{
    if (!m_rowStart)
        m_output.append(m_separator);
    m_rowStart = false;
    const bool apostrophe = m_guard && looksLikeFormula(utf8);
    if (!needsQuotes(utf8, m_separator)) {
        if (apostrophe)
            m_output.append('\'');
        m_output.append(utf8);
        return;
    }
    m_output.append('"');
    if (apostrophe)
        m_output.append('\'');
    qsizetype start = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '"') {
            m_output.append(utf8.sliced(start, i + 1 - start));
            m_output.append('"');
            start = i + 1;
        }
    }
    m_output.append(utf8.sliced(start));
    m_output.append('"');
}

void CsvWriter::endRow()
{
    m_output.append(QByteArrayView("\r\n"));
    m_rowStart = true;
}
