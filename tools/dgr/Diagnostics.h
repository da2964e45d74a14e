#pragma once

#include <QString>

class QIODevice;

// Everything the tool says on standard error: one line per failed file or
// folder, with its path and the reason, and a progress line that is only
// drawn on a terminal. It remembers whether anything failed, for the exit code.
class Diagnostics {
public:
    Diagnostics(QIODevice& device, bool terminal, const QString& program);

    // "programa: caminho: motivo"; marks the run as failed. The path is shown
    // as visibleName has it.
    void failure(const QString& path, const QString& reason);
    // "programa: mensagem"; marks the run as failed. A message may quote what
    // was typed (an unknown option, a wrong date), so its control characters
    // are made visible too.
    void error(const QString& message);
    // "programa: mensagem", a remark that is no failure.
    void note(const QString& message);

    bool terminal() const { return m_terminal; }
    // Redraws the progress line in place; nothing when not on a terminal.
    void progress(const QString& text);
    // Wipes the progress line so the shell prompt starts on a clean line.
    void clearProgress();

    bool anyFailure() const { return m_anyFailure; }
    const QString& program() const { return m_program; }

private:
    void write(const QString& line);

    QIODevice& m_device;
    bool m_terminal;
    QString m_program;
    bool m_progressShown = false;
    bool m_anyFailure = false;
};
