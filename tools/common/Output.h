#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Buffered bytes towards standard output or a file. Writing in large blocks
// keeps an export of many small records from paying one system call each.
class Saida {
public:
    explicit Saida(QIODevice& destino);
    ~Saida();
    Saida(const Saida&) = delete;
    Saida& operator=(const Saida&) = delete;

    void acrescentar(QByteArrayView bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kBloco)
            descarregar();
    }
    void acrescentar(char c)
    {
        m_buffer.append(c);
        if (m_buffer.size() >= kBloco)
            descarregar();
    }
    // The text in UTF-8 followed by a line break.
    void linha(const QString& texto);

    // Sends what is buffered; false once any write has failed.
    bool descarregar();
    bool falhou() const { return m_falhou; }
    QString motivo() const { return m_motivo; }

private:
    static constexpr qsizetype kBloco = qsizetype(64) * 1024;
    QIODevice& m_destino;
    QByteArray m_buffer;
    bool m_falhou = false;
    QString m_motivo;
};
