#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the data files and of the printed report.
// Every one of the 256 byte values has a character, as Windows maps them: the
// five bytes the code page leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) stand
// for the C1 control characters of the same number, so any byte decodes and
// encodes back to itself.
namespace Windows1252 {

QChar decodeByte(unsigned char byte);
QString decode(const char* bytes, qsizetype length);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// True when the character has a byte of its own in the code page.
bool representable(QChar character);

// The byte for one character; '?' for a character the code page lacks.
unsigned char encodeChar(QChar character);
QByteArray encode(const QString& text);

} // namespace Windows1252
