#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Runs a built program as a shell would, with the exit code, both output
// streams and how long it took.
struct ToolResult {
    int exitCode = -1; // -1: killed, or still running when the time was up
    QString out;
    QString err;
    QByteArray outBytes;
    QByteArray errBytes;
    qint64 milliseconds = 0;
};

class ToolRunner {
public:
    explicit ToolRunner(const QByteArray& program) : m_program(program) {}

    const QByteArray& program() const { return m_program; }

    // The arguments go to the program as these exact bytes, names that are
    // not UTF-8 among them.
    ToolResult runBytes(const QList<QByteArray>& arguments, const QString& folder,
                        int timeoutMs = 60000) const;
    ToolResult run(const QStringList& arguments, const QString& folder,
                   int timeoutMs = 60000) const;

private:
    QByteArray m_program;
};
