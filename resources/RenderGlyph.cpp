// Build-time tool: renders one drawing (a toolbar glyph, an icon) into a
// picture of the given size, as the drawing is shown on screen, so the
// program need not read and render the drawings while it starts.
//
// Usage: RenderGlyph <drawing.svg> <picture.png> <pixels>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: RenderGlyph <drawing.svg> <picture.png> <pixels>\n");
        return 2;
    }
    const int pixels = QString::fromLocal8Bit(argv[3]).toInt();
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid() || pixels <= 0) {
        std::fprintf(stderr, "RenderGlyph: cannot render %s at %s pixels\n", argv[1], argv[3]);
        return 1;
    }
    // The drawing keeps its proportions inside the square, as on screen.
    QSize size = drawing.defaultSize();
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawing.render(&painter);
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "RenderGlyph: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
