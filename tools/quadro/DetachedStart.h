#pragma once

#include <QByteArray>
#include <QList>

// Starts a program on its own, with its arguments passed as the exact bytes
// given (no shell, no locale encoding: a file name that is not UTF-8 reaches
// the program as it is on disk). The program runs detached from this one, in
// a session of its own, and leaves no zombie behind: the child that starts
// it is reaped at once. Returns 0, or the system's error number when the
// program could not be started.
int startDetached(const QByteArray& program, const QList<QByteArray>& arguments);
