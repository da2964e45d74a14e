#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

struct stat;

// What tells one version of a file from the next without reading it: a save
// by renaming a new file over the old one changes the inode, a save in place
// changes the size or the modification time, and the change time catches a
// write that kept both (a file put back with its old time, a coarse clock).
struct Identidade {
    quint64 inode = 0;
    qint64 tamanho = -1;
    qint64 modificacaoNs = 0;
    qint64 mudancaNs = 0;
    bool operator==(const Identidade&) const = default;
};

// The identity of the file at the native path, or nullopt when it is gone.
std::optional<Identidade> identidadeDe(const QByteArray& caminhoNativo);
Identidade identidadeDe(const struct stat& info);

// One row of the board. A folder holds tens of thousands of them, so a row
// keeps its texts compact: the 25 texts of the record (or the reason it has
// none) and the folded search text as UTF-8 in one buffer, the file's name
// under the folder, and the folder itself shared by all rows read from it.
// The record is not kept.
class Trabalho {
public:
    enum class Situacao {
        Registro,   // a whole record was read
        Vazio,      // 0 bytes: no record yet
        Danificado, // 1 to 1211 bytes
        Ilegivel,   // the file could not be opened or read
    };
    static_assert(sizeof(Situacao) <= 4);

    // The file as the system's bytes, for opening and for the watch.
    QByteArray caminho() const;
    // The part of the path under the folder the board shows.
    const QByteArray& nomeNativo() const { return m_nome; }
    const QByteArray& pasta() const { return m_pasta; }
    // The name under the folder, as a person reads it.
    QString arquivo() const;

    // The text of slot `indice` of the record; empty for a row in trouble.
    QString campo(int indice) const;
    QString data() const;
    QString horario() const;
    QString nome() const;
    QString servico() const;
    QString telefone() const;
    QString local() const;

    // The 25 texts and the file name, accents and case folded, as UTF-8:
    // a folded search text is looked for in it byte by byte.
    QByteArrayView busca() const { return QByteArrayView(m_dados).sliced(m_inicioDaBusca); }
    std::optional<QDate> dataLida() const;
    std::optional<int> minutos() const;
    Situacao situacao() const { return m_situacao; }
    // Why a row that is not a record has no texts.
    QString motivo() const;
    const Identidade& identidade() const { return m_identidade; }

    bool temProblema() const { return m_situacao != Situacao::Registro; }

private:
    friend Trabalho lerTrabalho(const QByteArray& pasta, const QByteArray& nome);
    void guardar(const QByteArray& textos, const QByteArray& busca);

    QByteArray m_pasta;
    QByteArray m_nome;
    // The 25 texts (or the reason), each ended by a zero byte, then the
    // search text.
    QByteArray m_dados;
    Identidade m_identidade;
    quint32 m_inicioDaBusca = 0;
    qint32 m_diaJuliano = 0; // 0: no date that can be read
    qint16 m_minutos = -1;   // -1: no time that can be read
    Situacao m_situacao = Situacao::Registro;
};

// Its parts all move by their bytes, so a long list of rows is shifted
// with one memory move.
Q_DECLARE_TYPEINFO(Trabalho, Q_RELOCATABLE_TYPE);

// Reads the data file `nome` (native bytes, maybe with subfolders) under the
// folder `pasta` into a row; the rows of one folder should be given the same
// `pasta`, whose bytes they then share. Never throws: a file that cannot be
// read becomes a row with its reason.
Trabalho lerTrabalho(const QByteArray& pasta, const QByteArray& nome);
