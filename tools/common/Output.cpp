#include "tools/common/Output.h"

#include <QIODevice>

Output::Output(QIODevice& device) : m_device(device)
{
    m_buffer.reserve(kBlock + 4096);
}

Output::~Output()
{
    flush();
}

void Output::line(const QString& text)
{
    append(text.toUtf8());
    append('\n');
}

bool Output::flush()
{
    if (!m_buffer.isEmpty() && !m_failed) {
        if (m_device.write(m_buffer) != m_buffer.size()) {
            m_failed = true;
            m_reason = m_device.errorString();
        }
    }
    m_buffer.resize(0);
    return !m_failed;
}
