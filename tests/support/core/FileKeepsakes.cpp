#include "tests/support/core/FileKeepsakes.h"

#include "platform/runtime/NativeNames.h"
#include "tests/support/core/Nobody.h"
#include "tests/support/core/ToolRunner.h"

#include <QByteArrayList>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return NativeNames::encode(path);
}

bool run(const QString& program, const QStringList& arguments)
{
    return ToolRunner(QFile::encodeName(program)).run(arguments, QString(), 10000).succeeded();
}

} // namespace

QString whatTheFileIs(const QString& path)
{
    struct stat info;
    if (::stat(native(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    QString text = QStringLiteral("owner %1:%2 mode %3 links %4")
                       .arg(info.st_uid)
                       .arg(info.st_gid)
                       .arg(info.st_mode & 07777, 0, 8)
                       .arg(info.st_nlink);
    QByteArray names(4096, '\0');
    const ssize_t size = ::listxattr(native(path).constData(), names.data(), 4096);
    names.truncate(std::max<ssize_t>(size, 0));
    QByteArrayList sorted = names.split('\0');
    std::sort(sorted.begin(), sorted.end());
    for (const QByteArray& name : sorted) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t got =
            ::getxattr(native(path).constData(), name.constData(), value.data(), 4096);
        value.truncate(std::max<ssize_t>(got, 0));
        text += QStringLiteral(" %1=%2").arg(QString::fromLatin1(name),
                                             QString::fromLatin1(value.toHex()));
    }
    return text;
}

QString secondName(const QString& file, const QString& second)
{
    if (::link(native(file).constData(), native(second).constData()) != 0)
        return QStringLiteral("this file system gives a file no second name");
    return {};
}

QString extendedAttribute(const QString& file, const QString&)
{
    const QByteArray value("balcão 2");
    if (::setxattr(native(file).constData(), "user.tipolux.origem", value.constData(),
                   std::size_t(value.size()), 0) != 0)
        return QStringLiteral("this file system keeps no user attributes");
    return {};
}

QString aclGrant(const QString& file, const QString&)
{
    const QString setfacl = QStandardPaths::findExecutable(QStringLiteral("setfacl"));
    if (setfacl.isEmpty())
        return QStringLiteral("setfacl is not installed (Debian package acl)");
    if (!run(setfacl, {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), file}))
        return QStringLiteral("this file system keeps no ACL");
    return {};
}

QString colleaguesOwnership(const QString& file, const QString&)
{
    if (::geteuid() != 0)
        return QStringLiteral("giving a file to another user needs root");
    if (::chown(native(file).constData(), kNobody, kNogroup) != 0)
        return QStringLiteral("this file system refuses to change a file's owner");
    return {};
}

QString specialModeBits(const QString& file, const QString&)
{
    constexpr mode_t kSpecial = S_ISUID | S_ISGID | S_ISVTX;
    struct stat info;
    if (::chmod(native(file).constData(), kSpecial | 0644) != 0 ||
        ::stat(native(file).constData(), &info) != 0 || (info.st_mode & kSpecial) != kSpecial)
        return QStringLiteral("this system keeps no set-user, set-group or sticky bit on a file "
                              "of this user's");
    return {};
}
