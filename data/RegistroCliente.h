#pragma once

#include <QString>

#include <array>
#include <cstddef>

// One client job: 25 fixed-width text slots, 1212 bytes on disk with nothing
// between them. A slot of width W holds its length byte and W characters of
// Windows-1252; bytes after the text are not part of the value.
//
// The list below is the whole file format, one row per slot in the order they
// are stored: name, width, offset. Every other table of the slots in the
// program follows it.
#define TIPOLUX_SLOTS(X)                                                                           \
    X(Nome, 50, 0)                                                                                 \
    X(Endereco, 50, 51)                                                                            \
    X(Cidade, 40, 102)                                                                             \
    X(UF, 2, 143)                                                                                  \
    X(CEP, 10, 146)                                                                                \
    X(Contato, 60, 157)                                                                            \
    X(Servico, 50, 218)                                                                            \
    X(Orcamento, 50, 269)                                                                          \
    X(InfoAdicional, 50, 320)                                                                      \
    X(Noiva, 50, 371)                                                                              \
    X(EnderecoNoiva, 50, 422)                                                                      \
    X(PaisNoiva, 70, 473)                                                                          \
    X(Noivo, 50, 544)                                                                              \
    X(EnderecoNoivo, 50, 595)                                                                      \
    X(PaisNoivo, 70, 646)                                                                          \
    X(DataCerimonia, 10, 717)                                                                      \
    X(Horario, 10, 728)                                                                            \
    X(Local, 50, 739)                                                                              \
    X(Modelo, 25, 790)                                                                             \
    X(CartaoNome, 50, 816)                                                                         \
    X(CartaoDescricao, 50, 867)                                                                    \
    X(CartaoEndereco, 80, 918)                                                                     \
    X(CartaoContato, 80, 999)                                                                      \
    X(CartaoPropaganda, 60, 1080)                                                                  \
    X(CartaoInfoAdicional, 70, 1141)

template <int W> struct TSlot {
    unsigned char length;
    char chars[W];
};

struct TRegistroCliente {
#define TIPOLUX_FIELD(name, width, offset) TSlot<width> name;
    TIPOLUX_SLOTS(TIPOLUX_FIELD)
#undef TIPOLUX_FIELD
};

constexpr std::size_t kTamanhoRegistro = 1212;
constexpr int kNumeroSlots = 25;

static_assert(sizeof(TRegistroCliente) == kTamanhoRegistro);
static_assert(alignof(TRegistroCliente) == 1);
#define TIPOLUX_OFFSET_CHECK(name, width, offset)                                                  \
    static_assert(offsetof(TRegistroCliente, name) == (offset));                                   \
    static_assert(sizeof(TRegistroCliente::name) == (width) + 1);
TIPOLUX_SLOTS(TIPOLUX_OFFSET_CHECK)
#undef TIPOLUX_OFFSET_CHECK

// Named indices of the slots, so that code says SlotServico, never 6.
enum IndiceSlot : int {
#define TIPOLUX_INDEX(name, width, offset) Slot##name,
    TIPOLUX_SLOTS(TIPOLUX_INDEX)
#undef TIPOLUX_INDEX
};
static_assert(SlotCartaoInfoAdicional + 1 == kNumeroSlots);

struct DescricaoSlot {
    const char* nome;
    int largura;
    int deslocamento;
};

// The 25 slots in file order.
inline constexpr std::array<DescricaoSlot, kNumeroSlots> kSlots = {{
#define TIPOLUX_ROW(name, width, offset) {#name, width, offset},
    TIPOLUX_SLOTS(TIPOLUX_ROW)
#undef TIPOLUX_ROW
}};

// Each slot starts where the one before it ends, and the last ends the record.
constexpr bool slotsFollowOneAnother()
{
    int offset = 0;
    for (const DescricaoSlot& slot : kSlots) {
        if (slot.deslocamento != offset)
            return false;
        offset += slot.largura + 1;
    }
    return offset == int(kTamanhoRegistro);
}
static_assert(slotsFollowOneAnother());

// The text of slot `indice` (0 to 24): its L characters, cut to the slot's
// width when L is larger, and ending before a zero byte if it holds one.
QString textoDoSlot(const TRegistroCliente& registro, int indice);

// Stores the first W characters of `texto` into slot `indice`. A character
// without a Windows-1252 form is stored as '?'. Bytes after the text are left
// as they were.
void gravarTextoNoSlot(TRegistroCliente& registro, int indice, const QString& texto);
