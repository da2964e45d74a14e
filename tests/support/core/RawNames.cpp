#include "tests/support/core/RawNames.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RawNames {
namespace {

bool writeWith(const QByteArray& path, const QByteArray& bytes, int flags)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

} // namespace

bool createFile(const QByteArray& path, const QByteArray& content)
{
    return writeWith(path, content, O_EXCL);
}

bool writeFile(const QByteArray& path, const QByteArray& bytes)
{
    return writeWith(path, bytes, O_TRUNC);
}

bool overwrite(const QByteArray& path, const QByteArray& bytes)
{
    return writeWith(path, bytes, 0);
}

bool createFolder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

QList<QByteArray> entries(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void removeAll(const QByteArray& folder)
{
    for (const QByteArray& name : entries(folder)) {
        const QByteArray path = folder + '/' + name;
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            removeAll(path);
        else
            ::unlink(path.constData());
    }
    ::rmdir(folder.constData());
}

} // namespace RawNames
