#include "platform/runtime/FailureReason.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString failureReason(int errorCode)
{
    switch (errorCode) {
    case 0:
        return QStringLiteral("operação incompleta");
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
        return QString::fromLocal8Bit(std::strerror(errorCode));
    }
}

QString unusualFileReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return failureReason(EISDIR);
    QString kind;
    if (S_ISFIFO(mode))
        kind = QStringLiteral("um pipe nomeado (FIFO)");
    else if (S_ISCHR(mode))
        kind = QStringLiteral("um dispositivo de caracteres");
    else if (S_ISBLK(mode))
        kind = QStringLiteral("um dispositivo de blocos");
    else if (S_ISSOCK(mode))
        kind = QStringLiteral("um socket");
    else
        kind = QStringLiteral("de um tipo desconhecido");
    return QStringLiteral("%1: é %2").arg(notAnOrdinaryFileReason(), kind);
}

QString notAnOrdinaryFileReason()
{
    return QStringLiteral("não é um arquivo comum");
}
