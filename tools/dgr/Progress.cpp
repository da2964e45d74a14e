#include "tools/dgr/Progress.h"

#include "tools/dgr/Diagnostics.h"

Progress::Progress(Diagnostics& diagnostics, bool allowed)
    : m_diagnostics(diagnostics), m_allowed(allowed)
{
}

Progress::~Progress()
{
    m_diagnostics.clearProgress();
}

void Progress::advance()
{
    ++m_files;
    if (m_files > kThreshold && m_files % kStep == 0 && m_allowed && m_diagnostics.terminal())
        m_diagnostics.progress(QStringLiteral("%1 arquivos lidos…").arg(m_files));
}
