#pragma once

#include <QByteArray>
#include <QList>

// Fixtures named with raw bytes, as a file copied from an old disk keeps its
// Windows-1252 name: Qt's own file calls would turn such a name into another.
namespace RawNames {

// A new file; false when the name is taken.
bool createFile(const QByteArray& path, const QByteArray& content = QByteArray());
// The file made or emptied and given the bytes, as a save that replaces it.
bool writeFile(const QByteArray& path, const QByteArray& bytes);
// The bytes written over the start of the file, which keeps its inode and,
// for bytes of the same length, its size: only the modification time tells.
bool overwrite(const QByteArray& path, const QByteArray& bytes);
bool createFolder(const QByteArray& path);

// The names in folder, as bytes, for checking that nothing was created.
QList<QByteArray> entries(const QByteArray& folder);

// Removes folder and everything below it; Qt's own removal cannot reach
// names that are not UTF-8.
void removeAll(const QByteArray& folder);

} // namespace RawNames
