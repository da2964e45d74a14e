#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "platform/widgets/controls/TTabbedNotebook.h"
#include "platform/widgets/shell/BindCommand.h"

void TFormTipolux::bindPageCommands()
{
    Ui::TFormTipolux& ui = *m_ui;
    bindCommand(ui.Clientes1, &QAction::triggered, this, &TFormTipolux::Clientes1Click);
    bindCommand(ui.Convites1, &QAction::triggered, this, &TFormTipolux::Convites1Click);
    bindCommand(ui.Cartoes1, &QAction::triggered, this, &TFormTipolux::Cartoes1Click);
    bindCommand(ui.Informacoes1, &QAction::triggered, this, &TFormTipolux::Arquivos1Click);
    bindCommand(ui.TabbedNotebook1, &TTabbedNotebook::onClick, this,
                &TFormTipolux::TabbedNotebook1Click);
}

namespace {

// Each page and the control that takes the focus when it is shown.
QWidget* focusTargetOf(Ui::TFormTipolux& ui, int page)
{
    QWidget* const targets[] = {ui.Edit1, ui.Edit20, ui.Edit21, ui.DriveComboBox1};
    return targets[page];
}

void showPage(Ui::TFormTipolux& ui, int page)
{
    ui.TabbedNotebook1->setPageIndex(page);
    focusTargetOf(ui, page)->setFocus(Qt::OtherFocusReason);
}

} // namespace

void TFormTipolux::Clientes1Click()
{
    showPage(*m_ui, 0);
}

void TFormTipolux::Convites1Click()
{
    showPage(*m_ui, 1);
}

void TFormTipolux::Cartoes1Click()
{
    showPage(*m_ui, 2);
}

void TFormTipolux::Arquivos1Click()
{
    showPage(*m_ui, 3);
}

void TFormTipolux::TabbedNotebook1Click()
{
    focusTargetOf(*m_ui, m_ui->TabbedNotebook1->pageIndex())->setFocus(Qt::MouseFocusReason);
}
