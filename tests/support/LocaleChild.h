#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Qt reads the system locale once per process, so a case under another
// locale runs in a child: this same test executable running one of its test
// functions, with every locale variable of the environment replaced by the
// case's and the values the child is to check passed beside them.
namespace localechild {

// Set in a child's environment, so that its test function knows it is one.
inline constexpr char kMarker[] = "TIPOLUX_LOCALE_CHILD";

inline bool isChild()
{
    return qEnvironmentVariableIsSet(kMarker);
}

struct Outcome {
    bool passed = false;
    QByteArray output;
};

// `variables` are "NAME=value" pairs: the case's locale variables and the
// values to check. Locale variables left out are unset in the child.
inline Outcome run(const QString& testFunction, const QStringList& variables)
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
