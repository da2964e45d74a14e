#include "tools/common/IndiceDoSlot.h"

#include "data/RegistroCliente.h"

#include <cstring>

int indiceDoSlot(const char* nome)
{
    for (int i = 0; i < kNumeroSlots; ++i) {
        if (std::strcmp(kSlots[i].nome, nome) == 0)
            return i;
    }
    Q_UNREACHABLE();
}
