#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "forms/CamposRegistro.h"
#include "forms/RelatorioCliente.h"
#include "platform/widgets/printing/TPrintDialog.h"
#include "platform/widgets/printing/TPrinter.h"
#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/ScreenCursor.h"

namespace {

const QString kTituloDoTrabalho = QStringLiteral("Controle de Clientes e Serviços");

} // namespace

void TFormTipolux::bindReportCommands()
{
    PrintDialog1 = new TPrintDialog(this);
    bindCommand(m_ui->SBImprimir, &QAbstractButton::clicked, this,
                &TFormTipolux::ImprimirRelatorio1Click);
    bindCommand(m_ui->ImprimirRelatorio1, &QAction::triggered, this,
                &TFormTipolux::ImprimirRelatorio1Click);
}

void TFormTipolux::ImprimirRelatorio1Click()
{
    if (PrintDialog1->Execute())
        Imprimir();
}

void TFormTipolux::Imprimir()
{
    PrintDialog1->Options = TPrintDialogOptions(poPrintToFile | poPageNums);
    TPrinter& printer = *Printer();
    printer.setTitle(kTituloDoTrabalho);
    ScreenCursor::set(crHourGlass);
    bool comecou = false;
    try {
        printer.setOrientation(poPortrait);
        printer.beginDoc();
        comecou = true;
        RelatorioCliente::desenhar(printer, RelatorioCliente::textos(m_campos->textos()));
        printer.endDoc();
    } catch (...) {
        // A job this report opened is given up, so the next report can start;
        // a job that was already open when it failed goes on. Either way the
        // pointer never stays an hourglass.
        if (comecou && printer.printing())
            printer.abort();
        ScreenCursor::set(crDefault);
        throw;
    }
    ScreenCursor::set(crDefault);
}
