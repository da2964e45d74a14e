#include "tools/dgr/Progresso.h"

#include "tools/dgr/Diagnostico.h"

Progresso::Progresso(Diagnostico& diagnostico, bool permitido)
    : m_diagnostico(diagnostico), m_permitido(permitido)
{
}

Progresso::~Progresso()
{
    m_diagnostico.apagarProgresso();
}

void Progresso::avancar()
{
    ++m_arquivos;
    if (m_arquivos > kLimiar && m_arquivos % kPasso == 0 && m_permitido && m_diagnostico.terminal())
        m_diagnostico.progresso(QStringLiteral("%1 arquivos lidos…").arg(m_arquivos));
}
