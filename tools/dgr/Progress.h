#pragma once

#include <QString>

class Diagnostico;

// Counts the files a folder command has read and, once there are more than a
// few hundred, keeps a line on the terminal saying how many.
class Progresso {
public:
    // Nothing is drawn unless permitido and standard error is a terminal.
    Progresso(Diagnostico& diagnostico, bool permitido);
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    void avancar();
    qint64 arquivos() const { return m_arquivos; }

    // Below this count nothing is drawn: a small folder is done before the
    // line would be read. Then the line is redrawn every kPasso files.
    static constexpr qint64 kLimiar = 300;
    static constexpr qint64 kPasso = 100;

private:
    Diagnostico& m_diagnostico;
    bool m_permitido;
    qint64 m_arquivos = 0;
};
