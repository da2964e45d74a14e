#pragma once

#include <QString>
#include <QStringList>

// A file mask as the file list takes it: one or more wildcard patterns
// separated by ';'. '*' stands for any run of characters, '?' for one, and
// letter case is ignored. A pattern ending in ".*" also takes names without
// an extension, so "*.*" selects every file.
class FileMask {
public:
    explicit FileMask(const QString& mask);

    bool matches(QStringView name) const;

private:
    QStringList m_patterns;
};
