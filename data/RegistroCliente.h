#pragma once

#include <QString>

#include <array>
#include <cstddef>

// One client job: 25 fixed-width text slots, 1212 bytes on disk with nothing
// between them. A slot of width W holds its length byte and W characters of
// Windows-1252; bytes after the text are not part of the value.
//
// The list below is the whole file format and the whole binding of the
// record to the main window, one row per slot in the order they are stored:
// name, width, offset, the object name of the window's control that shows the
// slot, the notebook page that holds the control (0 Clientes, 1 Convites,
// 2 Cartões / Etiquetas) and the number of characters the control accepts
// while typing (0: no limit). The typing limit differs from the width for many
// slots, since saving cuts each text to its slot. Every other table in the
// program is derived from it.
#define TIPOLUX_SLOTS(X)                                                                           \
    X(Nome, 50, 0, Edit1, 0, 60)                                                                   \
    X(Endereco, 50, 51, Edit2, 0, 60)                                                              \
    X(Cidade, 40, 102, Edit3, 0, 25)                                                               \
    X(UF, 2, 143, Edit4, 0, 2)                                                                     \
    X(CEP, 10, 146, Edit5, 0, 9)                                                                   \
    X(Contato, 60, 157, Edit6, 0, 60)                                                              \
    X(Servico, 50, 218, ComboBox1, 0, 0)                                                           \
    X(Orcamento, 50, 269, Edit8, 0, 70)                                                            \
    X(InfoAdicional, 50, 320, Edit9, 0, 70)                                                        \
    X(Noiva, 50, 371, Edit11, 1, 40)                                                               \
    X(EnderecoNoiva, 50, 422, Edit12, 1, 60)                                                       \
    X(PaisNoiva, 70, 473, Edit13, 1, 75)                                                           \
    X(Noivo, 50, 544, Edit14, 1, 40)                                                               \
    X(EnderecoNoivo, 50, 595, Edit15, 1, 60)                                                       \
    X(PaisNoivo, 70, 646, Edit16, 1, 75)                                                           \
    X(DataCerimonia, 10, 717, Edit17, 1, 10)                                                       \
    X(Horario, 10, 728, Edit18, 1, 10)                                                             \
    X(Local, 50, 739, Edit19, 1, 60)                                                               \
    X(Modelo, 25, 790, Edit20, 1, 75)                                                              \
    X(CartaoNome, 50, 816, Edit21, 2, 60)                                                          \
    X(CartaoDescricao, 50, 867, Edit22, 2, 60)                                                     \
    X(CartaoEndereco, 80, 918, Edit23, 2, 80)                                                      \
    X(CartaoContato, 80, 999, Edit24, 2, 80)                                                       \
    X(CartaoPropaganda, 60, 1080, Edit27, 2, 60)                                                   \
    X(CartaoInfoAdicional, 70, 1141, Edit28, 2, 70)

template <int W> struct TSlot {
    unsigned char length;
    char chars[W];
};

struct TRegistroCliente {
#define TIPOLUX_FIELD(name, width, offset, control, page, limit) TSlot<width> name;
    TIPOLUX_SLOTS(TIPOLUX_FIELD)
#undef TIPOLUX_FIELD
};

constexpr std::size_t kTamanhoRegistro = 1212;
constexpr int kNumeroSlots = 25;

static_assert(sizeof(TRegistroCliente) == kTamanhoRegistro);
static_assert(alignof(TRegistroCliente) == 1);
#define TIPOLUX_OFFSET_CHECK(name, width, offset, control, page, limit)                            \
    static_assert(offsetof(TRegistroCliente, name) == (offset));                                   \
    static_assert(sizeof(TRegistroCliente::name) == (width) + 1);
TIPOLUX_SLOTS(TIPOLUX_OFFSET_CHECK)
#undef TIPOLUX_OFFSET_CHECK

// Named indices of the slots, so that code says SlotServico, never 6.
enum IndiceSlot : int {
#define TIPOLUX_INDEX(name, width, offset, control, page, limit) Slot##name,
    TIPOLUX_SLOTS(TIPOLUX_INDEX)
#undef TIPOLUX_INDEX
};
static_assert(SlotCartaoInfoAdicional + 1 == kNumeroSlots);

struct DescricaoSlot {
    const char* nome;
    int largura;
    int deslocamento;
    const char* controle; // object name of the control in the main window
    int pagina;           // notebook page showing the control
    int limite;           // characters the control accepts while typing; 0: no limit
};

// The 25 slots in file order.
inline constexpr std::array<DescricaoSlot, kNumeroSlots> kSlots = {{
#define TIPOLUX_ROW(name, width, offset, control, page, limit)                                     \
    {#name, width, offset, #control, page, limit},
    TIPOLUX_SLOTS(TIPOLUX_ROW)
#undef TIPOLUX_ROW
}};

// The text of slot `indice` (0 to 24): its L characters, cut to the slot's
// width when L is larger, and ending before a zero byte if it holds one.
QString textoDoSlot(const TRegistroCliente& registro, int indice);

// Stores the first W characters of `texto` into slot `indice`. A character
// without a Windows-1252 form is stored as '?'. Bytes after the text are left
// as they were.
void gravarTextoNoSlot(TRegistroCliente& registro, int indice, const QString& texto);
