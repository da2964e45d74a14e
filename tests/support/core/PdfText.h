#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// Reads a printed PDF back with poppler's command-line tools, so that tests
// check what reached the page rather than what the code meant to draw.
namespace PdfText {

// One printed line: its words joined by single spaces, the top left corner of
// its first word in the printer's device pixels, and its page (0 first).
struct Line {
    int page = 0;
    double x = 0;
    double y = 0;
    QString text;
};

// What the program wrote to standard output, or nothing if it failed.
QByteArray output(const QString& program, const QStringList& arguments);

// A field of pdfinfo's report ("Title", "Pages", "Page size"), or empty.
QString info(const QString& file, const QString& field);

// The lines of every page. Positions are turned from the PDF's points into
// pixels at dpi, measured from origin, the top left corner of the printable
// area in pixels of the whole sheet.
QList<Line> lines(const QString& file, int dpi, QPointF origin);

// A run of text in one font, as pdftohtml reads it: its page (0 first), the
// top of its line in the PDF's points, and whether its font is a bold face.
struct Run {
    int page = 0;
    int top = 0;
    QString text;
    bool bold = false;
};

// The text runs of every page in the order they were drawn.
QList<Run> runs(const QString& file);

} // namespace PdfText
