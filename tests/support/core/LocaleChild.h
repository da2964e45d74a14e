#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Qt reads the system locale once per process, so a case under another
// locale runs in a child: this same test executable running one of its test
// functions, with every locale variable of the environment replaced by the
// case's and the values the child is to check passed beside them.
namespace localechild {

// Set in a child's environment, so that its test function knows it is one.
inline constexpr char kMarker[] = "TIPOLUX_LOCALE_CHILD";

bool isChild();

struct Outcome {
    bool passed = false;
    QByteArray output;
};

// `variables` are "NAME=value" pairs: the case's locale variables and the
// values to check. Locale variables left out are unset in the child.
Outcome run(const QString& testFunction, const QStringList& variables);

} // namespace localechild
