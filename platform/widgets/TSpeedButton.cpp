#include "TSpeedButton.h"

#include <QIcon>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::setGlyph(const QString& name)
{
    m_glyph = name;
    QIcon icon;
    icon.addFile(QStringLiteral(":/imagens/%1.svg").arg(name), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/imagens/%1-cinza.svg").arg(name), QSize(), QIcon::Disabled);
    setIcon(icon);
}
