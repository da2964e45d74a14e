#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "forms/RelatorioCliente.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/ScreenCursor.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TPrintDialog.h"
#include "platform/widgets/TPrinter.h"

namespace {

const QString kTituloDoTrabalho = QStringLiteral("Controle de Clientes e Serviços");

// The texts the report's fields show right now, saved or not.
RelatorioCliente::Campos camposNaTela(const Ui::TFormTipolux& ui)
{
    RelatorioCliente::Campos campos;
    for (const QLineEdit* campo :
         {ui.Edit1,  ui.Edit2,  ui.Edit3,  ui.Edit4,  ui.Edit5,  ui.Edit6,  ui.Edit8,  ui.Edit9,
          ui.Edit11, ui.Edit12, ui.Edit13, ui.Edit14, ui.Edit15, ui.Edit16, ui.Edit17, ui.Edit18,
          ui.Edit19, ui.Edit20, ui.Edit21, ui.Edit22, ui.Edit23, ui.Edit24, ui.Edit27, ui.Edit28})
        campos.insert(campo->objectName(), campo->text());
    campos.insert(ui.ComboBox1->objectName(), ui.ComboBox1->currentText());
    return campos;
}

} // namespace

void TFormTipolux::bindReportCommands()
{
    PrintDialog1 = new TPrintDialog(this);
    const auto run = guarded(this, [this] { ImprimirRelatorio1Click(); });
    connect(m_ui->SBImprimir, &QAbstractButton::clicked, this, run);
    connect(m_ui->ImprimirRelatorio1, &QAction::triggered, this, run);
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
        RelatorioCliente::desenhar(printer, RelatorioCliente::textos(camposNaTela(*m_ui)));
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
