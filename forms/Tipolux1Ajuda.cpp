#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "forms/Sobre.h"
#include "platform/runtime/HelpService.h"
#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/BuiltOnFirstUse.h"
#include "platform/widgets/shell/HelpKey.h"

namespace {

// The help topics the menu items ask for.
constexpr qint32 kAboutTopic = 3;
constexpr qint32 kMainTopic = 1;

} // namespace

void TFormTipolux::bindHelpCommands()
{
    bindCommand(m_ui->SBAjuda, &QAbstractButton::clicked, this, &TFormTipolux::SBAjudaClick);
    bindCommand(m_ui->Sobre1, &QAction::triggered, this, &TFormTipolux::Sobre1Click);
    bindCommand(m_ui->Topicos1, &QAction::triggered, this, &TFormTipolux::Topicos1Click);
    new HelpKey(this);
}

// The toolbar's help button shows the about box.
void TFormTipolux::SBAjudaClick()
{
    TCaixaSobre& box = builtOnFirstUse(CaixaSobre, [this] { return new TCaixaSobre(this); });
    box.show();
    box.raise();
    box.activateWindow();
}

void TFormTipolux::Sobre1Click()
{
    HelpService::context(kAboutTopic);
}

void TFormTipolux::Topicos1Click()
{
    HelpService::command(HelpService::kHelpContents, kMainTopic);
}
