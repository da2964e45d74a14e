#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "forms/Cal1.h"
#include "platform/runtime/ShortDate.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/BuiltOnFirstUse.h"

namespace {

TCalForm& calendarOf(QWidget* owner, const TDateTime& startDay)
{
    return builtOnFirstUse(CalForm, [&] { return new TCalForm(owner, startDay); });
}

} // namespace

void TFormTipolux::bindCalendarCommands()
{
    Ui::TFormTipolux& ui = *m_ui;
    bindCommand(ui.Edit17, &TEdit::doubleClicked, this, &TFormTipolux::AcharData);
    bindCommand(ui.SBCalen, &QAbstractButton::clicked, this, &TFormTipolux::Calendario1Click);
    bindCommand(ui.Calendario1, &QAction::triggered, this, &TFormTipolux::Calendario1Click);
}

void TFormTipolux::AcharData()
{
    TCalForm& calendar = calendarOf(this, m_startDay);
    if (calendar.ShowModal() != TCalForm::mrOk)
        return;
    m_ui->Edit17->setText(formatSlotDate(calendar.SelectedDate().date()));
    m_ui->Edit18->setFocus();
}

void TFormTipolux::Calendario1Click()
{
    calendarOf(this, m_startDay).ShowModal();
}
