#include "tests/support/core/PermissionRestorer.h"

#include <QFile>

PermissionRestorer::PermissionRestorer(const QString& path)
    : m_path(path), m_permissions(QFile::permissions(path))
{
}

PermissionRestorer::~PermissionRestorer()
{
    QFile::setPermissions(m_path, m_permissions);
}
