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
    // A device may take part of a block (a pipe, a disk filling up): the
    // rest is offered again until it is all taken or the device refuses, so
    // the reason reported is the refusal's own.
    qsizetype sent = 0;
    while (!m_failed && sent < m_buffer.size()) {
        const qint64 taken = m_device.write(m_buffer.constData() + sent, m_buffer.size() - sent);
        if (taken <= 0) {
            m_failed = true;
            m_reason = m_device.errorString();
        } else {
            sent += qsizetype(taken);
        }
    }
    m_buffer.resize(0);
    return !m_failed;
}
