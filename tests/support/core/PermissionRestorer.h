#pragma once

#include <QFileDevice>
#include <QString>

// Gives a file or folder back the permissions it had when the guard was made,
// on every way out of the test, a failed check included: a folder left
// read-only would keep its temporary parent from being removed.
class PermissionRestorer {
public:
    explicit PermissionRestorer(const QString& path);
    ~PermissionRestorer();
    PermissionRestorer(const PermissionRestorer&) = delete;
    PermissionRestorer& operator=(const PermissionRestorer&) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};
