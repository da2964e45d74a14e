#include "tools/common/VisibleText.h"

#include "platform/runtime/NativeNames.h"
#include "platform/runtime/Windows1252.h"

namespace {

constexpr char16_t kFirstForeignByte = 0xDC80;
constexpr char16_t kLastForeignByte = 0xDCFF;

} // namespace

QString visibleText(const QString& text)
{
    QString visible = text;
    for (QChar& c : visible) {
        char16_t u = c.unicode();
        if (u >= kFirstForeignByte && u <= kLastForeignByte)
            u = Windows1252::decodeByte(static_cast<unsigned char>(u - 0xDC00)).unicode();
        if (u < 0x20)
            u = char16_t(0x2400 + u); // the control pictures block
        else if (u == 0x7F)
            u = char16_t(0x2421);
        else if (u >= 0x80 && u < 0xA0)
            u = QChar::ReplacementCharacter;
        c = QChar(u);
    }
    return visible;
}

QString visibleName(const QString& name)
{
    return visibleText(NativeNames::readable(name));
}
