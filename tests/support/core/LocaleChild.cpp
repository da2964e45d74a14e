#include "tests/support/core/LocaleChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace localechild {

bool isChild()
{
    return qEnvironmentVariableIsSet(kMarker);
}

Outcome run(const QString& testFunction, const QStringList& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") ||
            name.startsWith(QLatin1String("LC_")))
            environment.remove(name);
    environment.insert(QString::fromLatin1(kMarker), QStringLiteral("1"));
    for (const QString& pair : variables) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        environment.insert(pair.left(equals), pair.mid(equals + 1));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {testFunction});
    const bool finished = child.waitForFinished(120000);
    if (!finished)
        child.kill();
    child.waitForFinished();
    Outcome outcome;
    outcome.passed =
        finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    outcome.output = child.readAll();
    return outcome;
}

} // namespace localechild
