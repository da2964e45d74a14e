#pragma once

#include <QString>

#include <stdexcept>

// The failure kinds the program tells apart. Every failed file or directory
// step raises EInOutError, every failed date conversion EConvertError; the one
// application-wide handler turns them into the user's message. The text kept
// inside (path, step and the system's reason) is for diagnostics only.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

class EInOutError : public Exception {
public:
    // step says what was being done ("abrir", "ler", ...); errorCode is the
    // errno value of the failure, 0 when there is none (a short read).
    EInOutError(const QString& step, const QString& path, int errorCode);
    EInOutError(const QString& step, const QString& path, const QString& reason);

    QString path() const { return m_path; }
    int errorCode() const { return m_errorCode; }

private:
    QString m_path;
    int m_errorCode = 0;
};

class EConvertError : public Exception {
public:
    explicit EConvertError(const QString& message);
};

// The silent end of a command: the user stopped waiting for a server that
// does not answer. It shows no message; what the command did before stays
// done.
class EAbort : public Exception {
public:
    EAbort();
};
