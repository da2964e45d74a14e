#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Fixtures named with raw bytes, as a file copied from an old disk keeps its
// Windows-1252 name: Qt's own file calls would turn such a name into another.
namespace RawNames {

inline bool createFile(const QByteArray& path, const QByteArray& content = QByteArray())
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

inline bool createFolder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

// The names in folder, as bytes, for checking that nothing was created.
inline QList<QByteArray> entries(const QByteArray& folder)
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

// Removes folder and everything below it; Qt's own removal cannot reach
// names that are not UTF-8.
inline void removeAll(const QByteArray& folder)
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
