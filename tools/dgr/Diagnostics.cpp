#include "tools/dgr/Diagnostics.h"

#include "tools/common/VisibleText.h"

#include <QIODevice>

namespace {
// Carriage return, then erase to the end of the line.
constexpr char kEraseLine[] = "\r\x1b[K";
} // namespace

Diagnostics::Diagnostics(QIODevice& device, bool terminal, const QString& program)
    : m_device(device), m_terminal(terminal), m_program(program)
{
}

void Diagnostics::failure(const QString& path, const QString& reason)
{
    m_anyFailure = true;
    write(m_program + QStringLiteral(": ") + visibleName(path) + QStringLiteral(": ") + reason);
}

void Diagnostics::error(const QString& message)
{
    m_anyFailure = true;
    write(m_program + QStringLiteral(": ") + visibleText(message));
}

void Diagnostics::note(const QString& message)
{
    write(m_program + QStringLiteral(": ") + visibleText(message));
}

void Diagnostics::progress(const QString& text)
{
    if (!m_terminal)
        return;
    m_device.write(kEraseLine);
    m_device.write(text.toUtf8());
    m_progressShown = true;
}

void Diagnostics::clearProgress()
{
    if (m_progressShown)
        m_device.write(kEraseLine);
    m_progressShown = false;
}

void Diagnostics::write(const QString& line)
{
    // A message must not land in the middle of the progress line; the next
    // progress step draws it again below the message.
    clearProgress();
    m_device.write((line + QLatin1Char('\n')).toUtf8());
}
