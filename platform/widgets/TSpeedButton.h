#pragma once

#include <QToolButton>

// A toolbar button that never takes the keyboard focus and shows a two-state
// glyph: the picture in colour, and the same picture greyed while disabled.
// `glyph` names the pictures ":/imagens/<glyph>.svg" and "<glyph>-cinza.svg".
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int glyphSize READ glyphSize WRITE setGlyphSize)
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QString glyph() const { return m_glyph; }
    void setGlyph(const QString& name);
    int glyphSize() const { return iconSize().width(); }
    void setGlyphSize(int pixels) { setIconSize(QSize(pixels, pixels)); }

private:
    QString m_glyph;
};
