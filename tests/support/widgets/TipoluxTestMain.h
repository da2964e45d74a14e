#pragma once

#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/MessageBox.h"

#include <QTest>

// Window tests run inside the program's own application object, so fonts,
// hints and the failure handler behave as in the program. A message box or
// a question that no test answers would wait for a person for ever, until
// the test's time runs out: it fails the test at once instead, a question
// answered with its safe button. A test that means to show a real box says
// so with a responder guard of nullptr, after which this one comes back.
#define TIPOLUX_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TApplication app(argc, argv);                                                              \
        MessageBox::answerer.set([](const QString& text) {                                         \
            QTest::qFail(qPrintable(QStringLiteral("a message box nobody answers: ") + text),      \
                         __FILE__, __LINE__);                                                      \
        });                                                                                        \
        MessageBox::questionAnswerer.set([](const QString& text) {                                 \
            QTest::qFail(qPrintable(QStringLiteral("a question nobody answers: ") + text),         \
                         __FILE__, __LINE__);                                                      \
            return false;                                                                          \
        });                                                                                        \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
