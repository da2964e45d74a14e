#include "platform/widgets/TPrintDialog.h"

#include "platform/widgets/TPrinter.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QWidget>

namespace {

std::function<bool(QPrintDialog&)>& responder()
{
    static std::function<bool(QPrintDialog&)> current;
    return current;
}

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
class EscolhaDaImpressora {
public:
    explicit EscolhaDaImpressora(const QPrinter& printer)
        : m_formato(printer.outputFormat()), m_arquivo(printer.outputFileName()),
          m_nome(printer.printerName()), m_resolucao(printer.resolution()),
          m_pagina(printer.pageLayout()), m_copias(printer.copyCount()),
          m_agrupar(printer.collateCopies()), m_intervalo(printer.printRange()),
          m_de(printer.fromPage()), m_ate(printer.toPage()), m_duplex(printer.duplex()),
          m_cor(printer.colorMode())
    {
    }

    void restaurar(QPrinter& printer) const
    {
        if (m_formato == QPrinter::PdfFormat) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_arquivo);
            printer.setResolution(m_resolucao);
        } else {
            printer.setPrinterName(m_nome);
        }
        printer.setPageLayout(m_pagina);
        printer.setCopyCount(m_copias);
        printer.setCollateCopies(m_agrupar);
        printer.setPrintRange(m_intervalo);
        printer.setFromTo(m_de, m_ate);
        printer.setDuplex(m_duplex);
        printer.setColorMode(m_cor);
    }

private:
    QPrinter::OutputFormat m_formato;
    QString m_arquivo;
    QString m_nome;
    int m_resolucao;
    QPageLayout m_pagina;
    int m_copias;
    bool m_agrupar;
    QPrinter::PrintRange m_intervalo;
    int m_de;
    int m_ate;
    QPrinter::DuplexMode m_duplex;
    QPrinter::ColorMode m_cor;
};

bool executar(QPrinter& printer, QWidget* owner, TPrintDialogOptions options)
{
    const EscolhaDaImpressora antes(printer);
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(qtOptions(options));
    bool confirmado;
    if (responder()) {
        // The responder answers for a person who starts from the printer as
        // it was.
        antes.restaurar(printer);
        confirmado = responder()(dialog);
    } else {
        confirmado = dialog.exec() == QDialog::Accepted;
    }
    if (!confirmado)
        antes.restaurar(printer);
    return confirmado;
}

} // namespace

TPrintDialog::TPrintDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}

void TPrintDialog::setResponder(std::function<bool(QPrintDialog&)> answer)
{
    responder() = std::move(answer);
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
        return executar(apart, m_owner, Options);
    }
    return executar(*printer.qPrinter(), m_owner, Options);
}
