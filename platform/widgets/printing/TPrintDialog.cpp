#include "platform/widgets/printing/TPrintDialog.h"

#include "platform/widgets/printing/TPrinter.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QWidget>

namespace {

QAbstractPrintDialog::PrintDialogOptions qtOptions(TPrintDialogOptions options)
{
    // Page size and collation are always the platform's to offer.
    QAbstractPrintDialog::PrintDialogOptions result =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (options.testFlag(poPrintToFile) && !options.testFlag(poDisablePrintToFile))
        result |= QAbstractPrintDialog::PrintToFile;
    if (options.testFlag(poPageNums))
        result |= QAbstractPrintDialog::PrintPageRange;
    if (options.testFlag(poSelection))
        result |= QAbstractPrintDialog::PrintSelection;
    return result;
}

// Qt's print dialog already switches its printer over to the printer it
// lists first while it is being built, before anyone chose anything. What it
// changes is put back unless the dialog is confirmed.
class PrinterSettings {
public:
    explicit PrinterSettings(const QPrinter& printer)
        : m_format(printer.outputFormat()), m_fileName(printer.outputFileName()),
          m_printerName(printer.printerName()), m_resolution(printer.resolution()),
          m_pageLayout(printer.pageLayout()), m_copies(printer.copyCount()),
          m_collate(printer.collateCopies()), m_range(printer.printRange()),
          m_fromPage(printer.fromPage()), m_toPage(printer.toPage()), m_duplex(printer.duplex()),
          m_colorMode(printer.colorMode())
    {
    }

    void restore(QPrinter& printer) const
    {
        if (m_format == QPrinter::PdfFormat) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_fileName);
            printer.setResolution(m_resolution);
        } else {
            printer.setPrinterName(m_printerName);
        }
        printer.setPageLayout(m_pageLayout);
        printer.setCopyCount(m_copies);
        printer.setCollateCopies(m_collate);
        printer.setPrintRange(m_range);
        printer.setFromTo(m_fromPage, m_toPage);
        printer.setDuplex(m_duplex);
        printer.setColorMode(m_colorMode);
    }

private:
    QPrinter::OutputFormat m_format;
    QString m_fileName;
    QString m_printerName;
    int m_resolution;
    QPageLayout m_pageLayout;
    int m_copies;
    bool m_collate;
    QPrinter::PrintRange m_range;
    int m_fromPage;
    int m_toPage;
    QPrinter::DuplexMode m_duplex;
    QPrinter::ColorMode m_colorMode;
};

// Qt's dialog shows its "Print range" group with "Pages from 1 to 1" also
// when the range is not offered: it only disables part of it, and only once
// the dialog shows. What is not offered is taken out of sight then.
class OfferedChoicesOnly : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QPrintDialog::showEvent(event);
        const bool range = testOption(PrintPageRange);
        for (const char* name : {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit"})
            if (auto* part = findChild<QWidget*>(QLatin1String(name)))
                part->setVisible(range);
        if (auto* group = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
            group->setVisible(range || testOption(PrintSelection) || testOption(PrintCurrentPage));
    }
};

bool runDialog(QPrinter& printer, QWidget* owner, TPrintDialogOptions options)
{
    const PrinterSettings before(printer);
    OfferedChoicesOnly dialog(&printer, owner);
    dialog.setOptions(qtOptions(options));
    bool accepted;
    if (TPrintDialog::answerer) {
        // The answerer answers for a person who starts from the printer as
        // it was.
        before.restore(printer);
        accepted = TPrintDialog::answerer(dialog);
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        before.restore(printer);
    return accepted;
}

} // namespace

TPrintDialog::TPrintDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}

bool TPrintDialog::confirm(QPrintDialog& dialog)
{
    if (answerer)
        return answerer(dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool TPrintDialog::Execute()
{
    TPrinter& printer = *Printer();
    if (printer.printing()) {
        // Building the dialog on a printer in the middle of a job would throw
        // that job away. The dialog shows on a printer of its own instead;
        // the report that follows fails because a job is open, and the open
        // job goes on.
        QPrinter apart(QPrinter::HighResolution);
        return runDialog(apart, m_owner, Options);
    }
    return runDialog(*printer.qPrinter(), m_owner, Options);
}
