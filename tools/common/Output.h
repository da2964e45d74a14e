#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Buffered bytes towards standard output or a file. Writing in large blocks
// keeps an export of many small records from paying one system call each.
class Output {
public:
    explicit Output(QIODevice& device);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void append(QByteArrayView bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kBlock)
            flush();
    }
    void append(char c)
    {
        m_buffer.append(c);
        if (m_buffer.size() >= kBlock)
            flush();
    }
    // The text in UTF-8 followed by a line break.
    void line(const QString& text);

    // Sends what is buffered; false once any write has failed.
    bool flush();
    bool failed() const { return m_failed; }
    QString reason() const { return m_reason; }

private:
    static constexpr qsizetype kBlock = qsizetype(64) * 1024;
    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_failed = false;
    QString m_reason;
};
