#pragma once

#include "data/RegistroCliente.h"

#include <QString>

#include <array>

class QWidget;

// The main window's data control of each slot: its object name in the window's
// description (resources/Tipolux1.ui, which holds only how and where it is
// drawn) and the number of characters it accepts while typing (0: no limit).
// The typing limit is set here and nowhere else; it differs from the slot's
// width for many slots, since saving cuts each text to its slot.
struct CampoRegistro {
    IndiceSlot slot;
    const char* controle;
    int limite;
};

// One row per slot, in file order.
inline constexpr std::array<CampoRegistro, kNumeroSlots> kCamposRegistro = {{
    {SlotNome, "Edit1", 60},
    {SlotEndereco, "Edit2", 60},
    {SlotCidade, "Edit3", 25},
    {SlotUF, "Edit4", 2},
    {SlotCEP, "Edit5", 9},
    {SlotContato, "Edit6", 60},
    {SlotServico, "ComboBox1", 0},
    {SlotOrcamento, "Edit8", 70},
    {SlotInfoAdicional, "Edit9", 70},
    {SlotNoiva, "Edit11", 40},
    {SlotEnderecoNoiva, "Edit12", 60},
    {SlotPaisNoiva, "Edit13", 75},
    {SlotNoivo, "Edit14", 40},
    {SlotEnderecoNoivo, "Edit15", 60},
    {SlotPaisNoivo, "Edit16", 75},
    {SlotDataCerimonia, "Edit17", 10},
    {SlotHorario, "Edit18", 10},
    {SlotLocal, "Edit19", 60},
    {SlotModelo, "Edit20", 75},
    {SlotCartaoNome, "Edit21", 60},
    {SlotCartaoDescricao, "Edit22", 60},
    {SlotCartaoEndereco, "Edit23", 80},
    {SlotCartaoContato, "Edit24", 80},
    {SlotCartaoPropaganda, "Edit27", 60},
    {SlotCartaoInfoAdicional, "Edit28", 70},
}};

static_assert(
    [] {
        for (int slot = 0; slot < kNumeroSlots; ++slot)
            if (kCamposRegistro[slot].slot != slot)
                return false;
        return true;
    }(),
    "kCamposRegistro lists the slots in file order");

// Where the same label stands twice, a screen reader would say the same name
// for two fields; these names carry what the eye takes from the layout (the
// bride's block above the groom's, the card's page). The labels on screen
// stay as they are; every other field is named by its label.
struct NomeParaLeitor {
    const char* controle;
    const char* nome;
};

inline constexpr std::array<NomeParaLeitor, 5> kNomesParaLeitor = {{
    {"Edit12", "Endereço Completo da noiva"},
    {"Edit13", "Nomes - Pai / Mãe da noiva"},
    {"Edit15", "Endereço Completo do noivo"},
    {"Edit16", "Nomes - Pai / Mãe do noivo"},
    {"Edit21", "Nome do cartão"},
}};

// The data controls of the main window in the order of the record's slots,
// found by the object names above.
class CamposRegistro {
public:
    explicit CamposRegistro(const QWidget& janela);

    // Gives each control its typing limit and the guard that keeps out what
    // the data file cannot hold. The window does it once, when it is built.
    void limitarDigitacao() const;

    // Gives the fields of kNomesParaLeitor their names for screen readers;
    // done before the labels name the others.
    void nomearParaLeitor() const;

    QString texto(int slot) const;
    // What every field shows now, saved or not, in slot order.
    std::array<QString, kNumeroSlots> textos() const;
    // Shows the whole text, even past the field's typing limit.
    void definirTexto(int slot, const QString& texto) const;

private:
    std::array<QWidget*, kNumeroSlots> m_campos{};
};
