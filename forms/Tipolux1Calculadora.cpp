#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "platform/runtime/ProgramStart.h"
#include "platform/widgets/shell/BindCommand.h"

void TFormTipolux::bindCalculatorCommands()
{
    bindCommand(m_ui->SBCalc, &QAbstractButton::clicked, this, &TFormTipolux::SBCalcClick);
    bindCommand(m_ui->Calculadora1, &QAction::triggered, this, &TFormTipolux::SBCalcClick);
}

void TFormTipolux::SBCalcClick()
{
    // Whether a calculator started is of no consequence to the program.
    ProgramStart::startCalculator();
}
