#include "tests/support/data/LockFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

namespace LockFiles {

Owner otherMachine()
{
    return {"0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f", "d0d0d0d0-0000-4000-8000-000000000000", 4242,
            "12345"};
}

Owner thisMachine(qint64 pid)
{
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    // The 22nd field of /proc/PID/stat, counted after the name in brackets.
    QByteArray start;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        start = line.mid(line.lastIndexOf(')') + 2).split(' ').value(19);
    }
    return {machine, QSysInfo::bootUniqueId(), pid, start};
}

QByteArray lockText(const Owner& owner)
{
    return QByteArray("tipolux-em-uso 1\n") + "user=" + kUser + "\nname=" + kName +
           "\nhost=" + kHost + "\nprogram=tipolux\npid=" + QByteArray::number(owner.pid) +
           "\nsince=2027-01-04T09:30:00Z\nmachine=" + owner.machine + "\nboot=" + owner.boot +
           "\nstart=" + owner.start + '\n';
}

QString lockOf(const QString& job)
{
    const QFileInfo info(job);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tipolux-em-uso");
}

QStringList withoutLocks(QStringList names)
{
    names.removeIf([](const QString& name) {
        return name.startsWith(QLatin1Char('.')) &&
               name.endsWith(QStringLiteral(".tipolux-em-uso"));
    });
    return names;
}

QList<QByteArray> withoutLocks(QList<QByteArray> names)
{
    names.removeIf([](const QByteArray& name) {
        return name.startsWith('.') && name.endsWith(".tipolux-em-uso");
    });
    return names;
}

} // namespace LockFiles
