#include "forms/CamposRegistro.h"

#include "ui_Tipolux1.h"

#include "data/RegistroCliente.h"
#include "platform/widgets/TEdit.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
constexpr int kSlotServico = 6;
}

CamposRegistro::CamposRegistro(const Ui::TFormTipolux& ui)
    : m_campos{ui.Edit1,  ui.Edit2,  ui.Edit3,  ui.Edit4,  ui.Edit5,  ui.Edit6,  ui.ComboBox1,
               ui.Edit8,  ui.Edit9,  ui.Edit11, ui.Edit12, ui.Edit13, ui.Edit14, ui.Edit15,
               ui.Edit16, ui.Edit17, ui.Edit18, ui.Edit19, ui.Edit20, ui.Edit21, ui.Edit22,
               ui.Edit23, ui.Edit24, ui.Edit27, ui.Edit28},
      m_servico(ui.ComboBox1)
{
    static_assert(kNumeroSlots == 25);
}

QString CamposRegistro::texto(int slot) const
{
    if (slot == kSlotServico)
        return m_servico->currentText();
    return static_cast<const QLineEdit*>(m_campos[slot])->text();
}

void CamposRegistro::definirTexto(int slot, const QString& texto) const
{
    if (slot == kSlotServico)
        m_servico->setEditText(texto);
    else
        static_cast<TEdit*>(m_campos[slot])->setText(texto);
}
