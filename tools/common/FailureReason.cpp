#include "tools/dgr/MotivoDeFalha.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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

QString motivoDeArquivoIncomum(mode_t modo)
{
    if (S_ISDIR(modo))
        return motivoDeFalha(EISDIR);
    QString tipo;
    if (S_ISFIFO(modo))
        tipo = QStringLiteral("um pipe nomeado (FIFO)");
    else if (S_ISCHR(modo))
        tipo = QStringLiteral("um dispositivo de caracteres");
    else if (S_ISBLK(modo))
        tipo = QStringLiteral("um dispositivo de blocos");
    else if (S_ISSOCK(modo))
        tipo = QStringLiteral("um socket");
    else
        tipo = QStringLiteral("de um tipo desconhecido");
    return QStringLiteral("não é um arquivo comum: é %1").arg(tipo);
}
