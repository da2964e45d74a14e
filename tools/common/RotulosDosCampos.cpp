#include "tools/common/RotulosDosCampos.h"

#include "data/RegistroCliente.h"

#include <array>

namespace {

const std::array<const char*, kNumeroSlots> kRotulos{
    "Nome",
    "Endereço",
    "Cidade",
    "UF",
    "CEP",
    "Contato",
    "Serviço",
    "Orçamento",
    "Informações adicionais",
    "Noiva",
    "Endereço da noiva",
    "Pais da noiva",
    "Noivo",
    "Endereço do noivo",
    "Pais do noivo",
    "Data da cerimônia",
    "Horário",
    "Local",
    "Modelo",
    "Cartão: nome",
    "Cartão: descrição",
    "Cartão: endereço",
    "Cartão: contato",
    "Cartão: propaganda",
    "Cartão: informações adicionais",
};

} // namespace

QString rotuloDoCampo(int indice)
{
    return QString::fromUtf8(kRotulos[std::size_t(indice)]);
}
