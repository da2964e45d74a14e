#pragma once

#include <QString>

#include <array>

class QComboBox;
class QWidget;
namespace Ui {
class TFormTipolux;
}

// The data controls of the main window in the order of the record's slots:
// Edit1 to Edit6, ComboBox1 (the service), Edit8, Edit9, Edit11 to Edit24,
// Edit27 and Edit28.
class CamposRegistro {
public:
    explicit CamposRegistro(const Ui::TFormTipolux& ui);

    QString texto(int slot) const;
    // Shows the whole text, even past the field's typing limit.
    void definirTexto(int slot, const QString& texto) const;

private:
    std::array<QWidget*, 25> m_campos{};
    QComboBox* m_servico;
};
