#include "platform/runtime/TypedDate.h"

// Read by hand rather than by a regular expression: the board reads these
// fields on every one of its reader threads, and each thread that matches a
// regular expression keeps a matching stack and the engine's pages of its
// own, a fixed cost the size of a thousand rows.
namespace {

class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }

    void skipSpaces()
    {
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // The run of ASCII digits here, at most `most` of them, and its length.
    int digits(qsizetype most, qsizetype& length)
    {
        int value = 0;
        length = 0;
        while (!atEnd() && length < most && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9') {
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++m_pos;
            ++length;
        }
        return value;
    }

    bool take(QStringView oneOf)
    {
        if (atEnd() || !oneOf.contains(m_text[m_pos]))
            return false;
        ++m_pos;
        return true;
    }

    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QDate> parseTypedDate(QStringView text)
{
    Cursor c(text);
    c.skipSpaces();
    qsizetype length = 0;
    const int day = c.digits(2, length);
    if (length == 0)
        return std::nullopt;
    const QChar separator = c.peek();
    if (!c.take(u"/.-"))
        return std::nullopt;
    const int month = c.digits(2, length);
    if (length == 0 || !c.take(QStringView(&separator, 1)))
        return std::nullopt;
    int year = c.digits(5, length);
    if (length != 2 && length != 4)
        return std::nullopt;
    c.skipSpaces();
    if (!c.atEnd())
        return std::nullopt;
    if (length == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<int> parseTypedTime(QStringView text)
{
    Cursor c(text);
    c.skipSpaces();
    qsizetype length = 0;
    const int hours = c.digits(2, length);
    if (length == 0)
        return std::nullopt;
    c.skipSpaces();
    int minutes = 0;
    if (c.take(u":.hH")) {
        c.skipSpaces();
        minutes = c.digits(2, length);
        // One digit alone after the separator is no time.
        if (length == 1)
            return std::nullopt;
    }
    c.skipSpaces();
    c.take(u"hH");
    c.skipSpaces();
    if (!c.atEnd() || hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}
