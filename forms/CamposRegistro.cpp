#include "forms/CamposRegistro.h"

#include "platform/widgets/controls/TEdit.h"

#include <QComboBox>

CamposRegistro::CamposRegistro(const QWidget& janela)
{
    for (int slot = 0; slot < kNumeroSlots; ++slot) {
        m_campos[slot] = janela.findChild<QWidget*>(QLatin1String(kCamposRegistro[slot].controle));
        Q_ASSERT_X(m_campos[slot], "CamposRegistro", kCamposRegistro[slot].controle);
    }
}

// A data field guards its own typing; the service box, an editable drop-down
// list, gets the same guard on its line.
void CamposRegistro::limitarDigitacao() const
{
    for (int slot = 0; slot < kNumeroSlots; ++slot) {
        const int limite = kCamposRegistro[slot].limite;
        if (auto* caixa = qobject_cast<QComboBox*>(m_campos[slot]))
            caixa->lineEdit()->setValidator(new DataFieldValidator(caixa->lineEdit(), limite));
        else
            static_cast<TEdit*>(m_campos[slot])->setMaxLength(limite);
    }
}

void CamposRegistro::nomearParaLeitor() const
{
    for (const auto& [controle, nome] : kNomesParaLeitor)
        for (QWidget* campo : m_campos)
            if (campo->objectName() == QLatin1String(controle))
                campo->setAccessibleName(QString::fromUtf8(nome));
}

// The service is an editable drop-down list; every other slot has a data field.
QString CamposRegistro::texto(int slot) const
{
    if (const auto* caixa = qobject_cast<const QComboBox*>(m_campos[slot]))
        return caixa->currentText();
    return static_cast<const TEdit*>(m_campos[slot])->text();
}

std::array<QString, kNumeroSlots> CamposRegistro::textos() const
{
    std::array<QString, kNumeroSlots> resultado;
    for (int slot = 0; slot < kNumeroSlots; ++slot)
        resultado[slot] = texto(slot);
    return resultado;
}

void CamposRegistro::definirTexto(int slot, const QString& texto) const
{
    if (auto* caixa = qobject_cast<QComboBox*>(m_campos[slot]))
        caixa->setEditText(texto);
    else
        static_cast<TEdit*>(m_campos[slot])->setText(texto);
}
