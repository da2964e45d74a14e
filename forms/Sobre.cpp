#include "forms/Sobre.h"

#include "ui_Sobre.h"

#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/PixelFonts.h"
#include "platform/widgets/shell/WindowPlacement.h"

TCaixaSobre* CaixaSobre = nullptr;

TCaixaSobre::TCaixaSobre(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TCaixaSobre>())
{
    m_ui->setupUi(this);
    applyPixelFonts(this);
    setFixedSize(512, 274);
    setModal(false);
    bindCommand(m_ui->OKButton, &QAbstractButton::clicked, this, &TCaixaSobre::OKButtonClick);
}

TCaixaSobre::~TCaixaSobre() = default;

void TCaixaSobre::OKButtonClick()
{
    close();
}

void TCaixaSobre::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        centerOnScreen(this, screen());
    }
    m_ui->OKButton->setFocus(Qt::ActiveWindowFocusReason);
}
