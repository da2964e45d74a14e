#pragma once

#include "data/LeituraDgr.h"

#include <QString>

// The verdict of check on one file.
struct Veredito {
    bool aceito; // empty or sound
    QString texto;
};

Veredito conferir(const LeituraDgr& leitura);
