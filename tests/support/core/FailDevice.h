#pragma once

#include <QIODevice>

// A device that takes the first `capacity` bytes and refuses every write
// after them, as a full disk or a closed pipe does, with the reason a real
// device would give. Counts the writes it was asked for.
class FailDevice : public QIODevice {
public:
    explicit FailDevice(qint64 capacity);

    QByteArray received() const { return m_received; }
    int writesAsked() const { return m_writesAsked; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    qint64 m_capacity;
    QByteArray m_received;
    int m_writesAsked = 0;
};
