#pragma once

class QWidget;

// The windows were laid out with fonts sized in pixels, which a Designer
// description cannot hold. A widget that carries an integer "fontPixels"
// property gets its font sized to that many pixels; its children inherit it
// unless they carry their own.
void applyPixelFonts(QWidget* root);
