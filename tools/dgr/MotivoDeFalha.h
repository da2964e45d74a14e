#pragma once

#include <QString>

// The reason for a failed file or folder step, in Portuguese, from the
// system's error number.
QString motivoDeFalha(int codigoDoSistema);
