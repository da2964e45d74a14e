#include "TSpeedButton.h"

#include <QFile>
#include <QIcon>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::setGlyph(const QString& name)
{
    m_glyph = name;
    showGlyph();
}

void TSpeedButton::setGlyphSize(int pixels)
{
    setIconSize(QSize(pixels, pixels));
    if (!m_glyph.isEmpty())
        showGlyph();
}

void TSpeedButton::showGlyph()
{
    // The pictures rendered at build time, at this size and twice it, when
    // there are; reading and rendering the drawings is much slower at start.
    const int pixels = iconSize().width();
    const auto picture = [](const QString& name, int size) {
        return QStringLiteral(":/imagens/glifos/%1-%2.png").arg(name).arg(size);
    };
    const QString grey = m_glyph + QStringLiteral("-cinza");
    QIcon icon;
    if (QFile::exists(picture(m_glyph, pixels)) && QFile::exists(picture(grey, pixels))) {
        for (const int size : {pixels, 2 * pixels}) {
            icon.addFile(picture(m_glyph, size), QSize(size, size), QIcon::Normal);
            icon.addFile(picture(grey, size), QSize(size, size), QIcon::Disabled);
        }
    } else {
        icon.addFile(QStringLiteral(":/imagens/%1.svg").arg(m_glyph), QSize(), QIcon::Normal);
        icon.addFile(QStringLiteral(":/imagens/%1.svg").arg(grey), QSize(), QIcon::Disabled);
    }
    setIcon(icon);
}
