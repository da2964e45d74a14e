#include "MotivoDeFalha.h"

#include <cerrno>
#include <cstring>

QString motivoDeFalha(int codigoDoSistema)
{
    switch (codigoDoSistema) {
    case 0:
        return QStringLiteral("a leitura terminou antes do esperado");
    case ENOENT:
        return QStringLiteral("não existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EISDIR:
        return QStringLiteral("é uma pasta");
    case ENOTDIR:
        return QStringLiteral("não é uma pasta");
    case ELOOP:
        return QStringLiteral("links simbólicos em excesso");
    case ENAMETOOLONG:
        return QStringLiteral("nome longo demais");
    case EIO:
        return QStringLiteral("erro de leitura no disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos em excesso");
    default:
        return QString::fromLocal8Bit(std::strerror(codigoDoSistema));
    }
}
