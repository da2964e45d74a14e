#include "platform/runtime/Failures.h"

#include "platform/runtime/FailureReason.h"

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {
QString describe(const QString& step, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 '%2': %3").arg(step, path, reason);
}
} // namespace

EInOutError::EInOutError(const QString& step, const QString& path, int errorCode)
    : Exception(describe(step, path, failureReason(errorCode))), m_path(path),
      m_errorCode(errorCode)
{
}

EInOutError::EInOutError(const QString& step, const QString& path, const QString& reason)
    : Exception(describe(step, path, reason)), m_path(path)
{
}

EConvertError::EConvertError(const QString& message) : Exception(message) {}

EAbort::EAbort() : Exception(QStringLiteral("operação interrompida")) {}
