#pragma once

#include <QString>

class QIODevice;

// Everything the tool says on standard error: one line per failed file or
// folder, with its path and the reason, and a progress line that is only
// drawn on a terminal. It remembers whether anything failed, for the exit code.
class Diagnostico {
public:
    Diagnostico(QIODevice& destino, bool terminal, const QString& programa);

    // "programa: caminho: motivo"; marks the run as failed. The path is shown
    // as visibleName has it.
    void falha(const QString& caminho, const QString& motivo);
    // "programa: mensagem"; marks the run as failed. A message may quote what
    // was typed (an unknown option, a wrong date), so its control characters
    // are made visible too.
    void erro(const QString& mensagem);
    // "programa: mensagem", a remark that is no failure.
    void nota(const QString& mensagem);

    bool terminal() const { return m_terminal; }
    // Redraws the progress line in place; nothing when not on a terminal.
    void progresso(const QString& texto);
    // Wipes the progress line so the shell prompt starts on a clean line.
    void apagarProgresso();

    bool houveFalha() const { return m_houveFalha; }
    const QString& programa() const { return m_programa; }

private:
    void escrever(const QString& linha);

    QIODevice& m_destino;
    bool m_terminal;
    QString m_programa;
    bool m_progressoVisivel = false;
    bool m_houveFalha = false;
};
