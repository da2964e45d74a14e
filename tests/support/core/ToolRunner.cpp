#include "tests/support/core/ToolRunner.h"

#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>
#include <vector>

// QProcess would pass each argument through the locale's encoding, which
// cannot carry a name that is not UTF-8; so QProcess gives the pipes and the
// waiting, and the child replaces itself with the program and the bytes here.
ToolResult ToolRunner::runBytes(const QList<QByteArray>& arguments, const QString& folder,
                                int timeoutMs) const
{
    std::vector<QByteArray> kept{m_program};
    kept.insert(kept.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& argument : kept)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QProcess process;
    process.setWorkingDirectory(folder);
    process.setChildProcessModifier([&argv] {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    });
    QElapsedTimer clock;
    clock.start();
    process.start(QString::fromUtf8(m_program), {});
    ToolResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.milliseconds = clock.elapsed();
        return result;
    }
    result.milliseconds = clock.elapsed();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.outBytes = process.readAllStandardOutput();
    result.errBytes = process.readAllStandardError();
    result.out = QString::fromUtf8(result.outBytes);
    result.err = QString::fromUtf8(result.errBytes);
    return result;
}

ToolResult ToolRunner::run(const QStringList& arguments, const QString& folder, int timeoutMs) const
{
    QList<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.append(argument.toUtf8());
    return runBytes(bytes, folder, timeoutMs);
}
