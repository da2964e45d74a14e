#include "tools/dgr/Diagnostico.h"

#include "tools/common/VisibleText.h"

#include <QIODevice>

namespace {
// Carriage return, then erase to the end of the line.
constexpr char kApagarLinha[] = "\r\x1b[K";
} // namespace

Diagnostico::Diagnostico(QIODevice& destino, bool terminal, const QString& programa)
    : m_destino(destino), m_terminal(terminal), m_programa(programa)
{
}

void Diagnostico::falha(const QString& caminho, const QString& motivo)
{
    m_houveFalha = true;
    escrever(m_programa + QStringLiteral(": ") + visibleName(caminho) + QStringLiteral(": ") +
             motivo);
}

void Diagnostico::erro(const QString& mensagem)
{
    m_houveFalha = true;
    escrever(m_programa + QStringLiteral(": ") + visibleText(mensagem));
}

void Diagnostico::nota(const QString& mensagem)
{
    escrever(m_programa + QStringLiteral(": ") + visibleText(mensagem));
}

void Diagnostico::progresso(const QString& texto)
{
    if (!m_terminal)
        return;
    m_destino.write(kApagarLinha);
    m_destino.write(texto.toUtf8());
    m_progressoVisivel = true;
}

void Diagnostico::apagarProgresso()
{
    if (m_progressoVisivel)
        m_destino.write(kApagarLinha);
    m_progressoVisivel = false;
}

void Diagnostico::escrever(const QString& linha)
{
    // A message must not land in the middle of the progress line; the next
    // progress step draws it again below the message.
    apagarProgresso();
    m_destino.write((linha + QLatin1Char('\n')).toUtf8());
}
