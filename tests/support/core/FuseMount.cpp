#include "tests/support/core/FuseMount.h"

#include "tests/support/core/ToolRunner.h"

#include <QDir>

#include <unistd.h>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

} // namespace

QString FuseMount::unavailable()
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return QStringLiteral("this machine has no /dev/fuse");
    if (!ToolRunner(kPython.toLocal8Bit())
             .run({QStringLiteral("-c"), QStringLiteral("import fuse")})
             .succeeded())
        return QStringLiteral("python3-fuse is not installed (Debian package python3-fuse)");
    return QString();
}

FuseMount::FuseMount(const QString& script, const QString& source, const QString& option)
    : m_point(m_folder.filePath(QStringLiteral("montagem")))
{
    if (QDir().mkdir(m_point))
        m_process.start(kPython, {script, source, m_point, option});
}

FuseMount::~FuseMount()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ToolRunner("fusermount").run({QStringLiteral("-u"), QStringLiteral("-z"), m_point});
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
