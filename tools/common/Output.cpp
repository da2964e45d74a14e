#include "tools/dgr/Saida.h"

#include <QIODevice>

Saida::Saida(QIODevice& destino) : m_destino(destino)
{
    m_buffer.reserve(kBloco + 4096);
}

Saida::~Saida()
{
    descarregar();
}

void Saida::linha(const QString& texto)
{
    acrescentar(texto.toUtf8());
    acrescentar('\n');
}

bool Saida::descarregar()
{
    if (!m_buffer.isEmpty() && !m_falhou) {
        if (m_destino.write(m_buffer) != m_buffer.size()) {
            m_falhou = true;
            m_motivo = m_destino.errorString();
        }
    }
    m_buffer.resize(0);
    return !m_falhou;
}
