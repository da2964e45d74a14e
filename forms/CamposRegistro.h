#pragma once

#include "data/RegistroCliente.h"

#include <QString>

#include <array>

class QWidget;

// The data controls of the main window in the order of the record's slots,
// found by the object names of the slot table.
class CamposRegistro {
public:
    explicit CamposRegistro(const QWidget& janela);

    QString texto(int slot) const;
    // Shows the whole text, even past the field's typing limit.
    void definirTexto(int slot, const QString& texto) const;

private:
    std::array<QWidget*, kNumeroSlots> m_campos{};
};
