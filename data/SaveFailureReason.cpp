#include "data/SaveFailureReason.h"

#include "platform/runtime/FailureReason.h"
#include "platform/runtime/Failures.h"

QString saveFailureReason(const SaveFailure& failure)
{
    return failure.error != 0 ? failureReason(failure.error) : notAnOrdinaryFileReason();
}

void raiseSaveFailure(const QString& path, const SaveFailure& failure)
{
    const QString step = QString::fromLatin1(failure.step);
    if (failure.error != 0)
        throw EInOutError(step, path, failure.error);
    throw EInOutError(step, path, saveFailureReason(failure));
}
