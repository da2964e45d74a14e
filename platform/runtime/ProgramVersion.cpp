#include "platform/runtime/ProgramVersion.h"

QString versionText(const QString& program)
{
    return program + QStringLiteral(" " TIPOLUX_VERSAO "\n"
                                    "Licença GPL-3.0-or-later: GNU GPL versão 3 ou posterior "
                                    "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                                    "Este programa é software livre: você pode alterá-lo e "
                                    "redistribuí-lo.\n"
                                    "NÃO HÁ GARANTIA, na extensão máxima permitida pela lei.\n");
}
