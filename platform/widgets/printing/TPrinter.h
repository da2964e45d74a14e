#pragma once

#include "platform/runtime/Failures.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>

// A printing step that cannot be done: no usable printer, settings the
// printer refuses, a job that cannot be opened or finished, or a job asked
// for while another one is still open.
class EPrinterError : public Exception {
public:
    explicit EPrinterError(const QString& message);
};

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter;

// The font of the printer's drawing surface, sized in points. Its height is
// kept in the printer's device pixels as a negative count, the em height of
// the face at the printer's vertical resolution: 10 points at 300 dpi is -42.
class TPrinterFont {
public:
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int size() const { return m_size; }
    void setSize(int points) { m_size = points; }
    bool bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }

    int height() const;

private:
    friend class TPrinterCanvas;
    explicit TPrinterFont(const TPrinter& printer) : m_printer(printer) {}
    QFont toQFont() const;

    const TPrinter& m_printer;
    QString m_name = QStringLiteral("Arial");
    int m_size = 10;
    bool m_bold = false;
};

// The drawing surface of the open job, in the printer's device pixels with the
// origin at the top left corner of the printable area.
class TPrinterCanvas {
public:
    TPrinterFont& font() { return m_font; }

    // Draws text with the top left corner of its character cell at (x, y).
    void textOut(int x, int y, const QString& text);

private:
    friend class TPrinter;
    explicit TPrinterCanvas(TPrinter& printer) : m_printer(printer), m_font(printer) {}

    TPrinter& m_printer;
    TPrinterFont m_font;
};

// The application's printer: the job title, the page orientation and one
// job at a time, drawn in the device pixels of the printer that is chosen
// (the printer works at its own resolution, not at the screen's 96 dpi).
class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    QString title() const { return m_printer.docName(); }
    void setTitle(const QString& title) { m_printer.setDocName(title); }

    TPrinterOrientation orientation() const;
    void setOrientation(TPrinterOrientation orientation);

    // True from beginDoc until endDoc or abort.
    bool printing() const { return m_painter.isActive(); }

    // Opens a job on the current printer; its first page begins.
    void beginDoc();
    // Closes the job and hands it to the printing service.
    void endDoc();
    // Gives up the open job so that the next one can start; a job going into
    // a file leaves no file.
    void abort();
    void newPage();

    // The printable area in device pixels.
    int pageHeight() const;
    int verticalResolution() const;

    TPrinterCanvas& canvas() { return m_canvas; }

    // Sends every later job into a PDF file at the given resolution instead of
    // the printer, as the print dialog's print-to-file choice does, so that
    // tests and measurements can print without a printer.
    void printToPdf(const QString& fileName, int dotsPerInch);

    // The Qt printer underneath, for the print dialog.
    QPrinter* qPrinter() { return &m_printer; }
    QPainter& painter();

private:
    void requirePrinting(const char* step) const;
    // Ends the open job and drops what it wrote to a file; safe in the destructor.
    void withdraw() noexcept;

    QPrinter m_printer{QPrinter::HighResolution};
    QPainter m_painter;
    TPrinterCanvas m_canvas{*this};
};

// The one printer of the whole program, created on first use.
TPrinter* Printer();
