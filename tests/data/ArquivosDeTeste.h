#pragma once

#include "data/RegistroCliente.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstring>
#include <grp.h>
#include <unistd.h>

// Small file helpers shared by the tests that make a save or a read fail.
namespace ArquivosDeTeste {

inline QByteArray bytesOf(const TRegistroCliente& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

inline TRegistroCliente filled(char byte)
{
    TRegistroCliente r;
    std::memset(&r, byte, sizeof r);
    return r;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in the folder, hidden ones included: a leftover temporary file shows here.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Root ignores file permissions, so as root a check of them would prove
// nothing: the calling process becomes the unprivileged "nobody".
inline bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() != 0;
}

} // namespace ArquivosDeTeste
