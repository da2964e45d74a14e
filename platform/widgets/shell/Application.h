#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class HintRouter;

// The application object the forms are written against: its title, the one
// failure handler, the current hint text with its change handler, and the
// pop-up hint delay.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& failure)>;
    using HintHandler = std::function<void()>;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* instance();

    // The name the desktop shows for the running program; window captions
    // stay as each window sets them.
    void setTitle(const QString& title);
    QString title() const;

    void setOnException(ExceptionHandler handler);
    ExceptionHandler onException() const { return m_onException; }
    void setOnHint(HintHandler handler);
    HintHandler onHint() const { return m_onHint; }

    // The long part of the hint under the pointer, as last routed.
    QString hint() const;

    void setHintPause(int milliseconds);
    int hintPause() const;

    // Shows the main window, named by the title where the desktop lists
    // running programs, and dispatches events until it is closed.
    int run(QWidget* mainForm);

    // Hands a failure that left a handler to the failure handler, or to a
    // plain message box while none is installed; EAbort, a command the user
    // stopped, goes to neither.
    static void handleException(QObject* sender, std::exception_ptr failure);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void hintChanged();

    ExceptionHandler m_onException;
    HintHandler m_onHint;
    HintRouter* m_hints;
    int m_hintPause = 800;
};
