#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file export -o writes its table to. A regular file, or a new one, is
// replaced only once the table is whole (a temporary file beside it, synced
// and renamed over it), so a failed export leaves an earlier one as it was; a
// link to a file replaces the file it points to. A named pipe, a terminal or
// another device is written into as a stream and never replaced: it is a
// place to send bytes to, and replacing it with a file would break it for
// every other program (as root, "-o /dev/null" would replace the system's
// null device).
class DestinoDaSaida {
public:
    // nome is the name as typed, decoded by NativeNames.
    explicit DestinoDaSaida(const QString& nome);
    ~DestinoDaSaida();
    DestinoDaSaida(const DestinoDaSaida&) = delete;
    DestinoDaSaida& operator=(const DestinoDaSaida&) = delete;

    // False, with motivo(), when the target cannot be opened or created.
    bool abrir();
    QIODevice& dispositivo() { return m_arquivo; }
    // Whether the bytes go to a terminal, to be read there by a person.
    bool terminal() const { return m_terminal; }

    // Puts the whole table in place; false, with motivo(), on failure.
    bool concluir();
    // Leaves the target as it was (a stream keeps what it was sent).
    void desistir();

    QString motivo() const { return m_motivo; }

private:
    bool abrirFluxo();
    bool abrirSubstituto(const QByteArray& finalNativo);
    bool falhar(int codigo);

    QByteArray m_nativo;
    QByteArray m_final;
    QByteArray m_temporario;
    QFile m_arquivo;
    bool m_terminal = false;
    QString m_motivo;
};
