#include "platform/widgets/printing/TPrinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>

EPrinterError::EPrinterError(const QString& message) : Exception(message) {}

int TPrinterFont::height() const
{
    // size × dpi ÷ 72 to the nearest pixel, halves away from zero, in whole
    // numbers so that no rounding of a fraction gets in the way.
    const int twice = 2 * m_size * m_printer.verticalResolution();
    const int pixels = twice >= 0 ? (twice + 72) / 144 : -((-twice + 72) / 144);
    return -pixels;
}

QFont TPrinterFont::toQFont() const
{
    QFont font(m_name);
    font.setPixelSize(qMax(1, -height()));
    font.setBold(m_bold);
    return font;
}

void TPrinterCanvas::textOut(int x, int y, const QString& text)
{
    QPainter& painter = m_printer.painter();
    const QFont font = m_font.toQFont();
    painter.setFont(font);
    // Qt places text on its baseline; the cell's top lies one ascent above it.
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    if (printing())
        withdraw();
}

TPrinterOrientation TPrinter::orientation() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                          : poPortrait;
}

void TPrinter::setOrientation(TPrinterOrientation orientation)
{
    if (printing())
        throw EPrinterError(QStringLiteral("já há uma impressão em andamento"));
    const auto wanted = orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!m_printer.setPageOrientation(wanted) || m_printer.pageLayout().orientation() != wanted)
        throw EPrinterError(QStringLiteral("a impressora não aceita a orientação pedida"));
}

void TPrinter::beginDoc()
{
    if (printing())
        throw EPrinterError(QStringLiteral("já há uma impressão em andamento"));
    if (!m_printer.isValid())
        throw EPrinterError(QStringLiteral("nenhuma impressora disponível"));
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty())
        throw EPrinterError(QStringLiteral("nenhuma impressora disponível"));
    if (!m_painter.begin(&m_printer)) {
        const QString name = m_printer.outputFormat() == QPrinter::PdfFormat
                                 ? m_printer.outputFileName()
                                 : m_printer.printerName();
        throw EPrinterError(
            QStringLiteral("não foi possível abrir a impressão em \"%1\"").arg(name));
    }
}

void TPrinter::endDoc()
{
    requirePrinting("terminar");
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error)
        throw EPrinterError(QStringLiteral("a impressão não pôde ser concluída"));
}

void TPrinter::abort()
{
    requirePrinting("cancelar");
    withdraw();
}

void TPrinter::withdraw() noexcept
{
    // Qt's printers on this system cannot withdraw a job once it was opened:
    // ending it is what frees the printer for the next one. A job that went
    // into a file leaves no half-written file behind.
    m_printer.abort();
    m_painter.end();
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        QFile::remove(m_printer.outputFileName());
}

void TPrinter::newPage()
{
    requirePrinting("avançar a página");
    if (!m_printer.newPage())
        throw EPrinterError(QStringLiteral("a impressora não aceitou uma nova página"));
}

int TPrinter::pageHeight() const
{
    return m_printer.height();
}

int TPrinter::verticalResolution() const
{
    return m_printer.logicalDpiY();
}

void TPrinter::printToPdf(const QString& fileName, int dotsPerInch)
{
    if (printing())
        throw EPrinterError(QStringLiteral("já há uma impressão em andamento"));
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(fileName);
    m_printer.setResolution(dotsPerInch);
}

QPainter& TPrinter::painter()
{
    requirePrinting("desenhar");
    return m_painter;
}

void TPrinter::requirePrinting(const char* step) const
{
    if (!printing())
        throw EPrinterError(
            QStringLiteral("não há impressão em andamento para %1").arg(QLatin1String(step)));
}

namespace {
TPrinter* theApplicationPrinter = nullptr;

void freeTheApplicationPrinter()
{
    delete theApplicationPrinter;
    theApplicationPrinter = nullptr;
}
} // namespace

TPrinter* Printer()
{
    if (!theApplicationPrinter) {
        theApplicationPrinter = new TPrinter;
        // Freed with the application object, while the fonts and the printing
        // service it uses are still there.
        qAddPostRoutine(freeTheApplicationPrinter);
    }
    return theApplicationPrinter;
}
