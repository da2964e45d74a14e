#pragma once

#include "data/Identidade.h"
#include "data/LeituraDoRegistro.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <compare>
#include <optional>

struct LeituraDgr;

// One client job, as the agenda lists it and the board shows it in a row. A
// folder holds tens of thousands of them, so a job keeps its texts compact:
// the 25 texts of the record (or the reason it has none) and the folded
// search text as UTF-8 in one buffer, the file's name under the folder, and
// the folder itself shared by all jobs read from it. The record is not kept.
class Trabalho {
public:
    Trabalho() = default;
    // The job of the data file `nome` (native bytes, maybe with subfolders)
    // under the folder `pasta`, from what the reader found in it; the jobs of
    // one folder should be given the same `pasta`, whose bytes they then
    // share. With an empty `pasta`, `nome` is the whole path.
    Trabalho(const QByteArray& pasta, const QByteArray& nome, const LeituraDgr& leitura);

    // The file as the system's bytes, for opening and for the watch.
    QByteArray caminho() const { return caminhoDe(m_pasta, m_nome); }
    static QByteArray caminhoDe(const QByteArray& pasta, const QByteArray& nome);
    // The part of the path under the folder.
    const QByteArray& nomeNativo() const { return m_nome; }
    const QByteArray& pasta() const { return m_pasta; }
    // The name under the folder, as a person reads it.
    QString arquivo() const;

    // The text of slot `indice` of the record; empty for a file in trouble.
    QString campo(int indice) const;
    // The ceremony date and time as typed.
    QString data() const;
    QString horario() const;
    QString nome() const;
    QString servico() const;
    QString telefone() const;
    QString local() const;

    // The 25 texts and the file name, accents and case folded, as UTF-8:
    // a folded search text is looked for in it byte by byte.
    QByteArrayView busca() const { return QByteArrayView(m_dados).sliced(m_inicioDaBusca); }
    // The typed date and time as read; nothing where they cannot be read.
    std::optional<QDate> dataLida() const;
    std::optional<int> minutos() const;
    // Whether this is a coming job from `dia` on: its date is that day or
    // later. A job with no ceremony date (business cards) is none; one whose
    // date cannot be read may be, and counts as one so that it stays in sight.
    bool proximo(const QDate& dia) const;

    EstadoDoArquivo estado() const { return m_estado; }
    bool temProblema() const { return m_estado != EstadoDoArquivo::Registro; }
    // Why a file that holds no record has no texts.
    QString motivo() const;
    // The bytes a file holds after its record, as its length was when it was
    // read: the record is its first 1212 bytes, and a save writes one record.
    qint64 bytesAMais() const;
    // What a person should know of a file that is read but longer than a
    // record ("1222 bytes: os 10 a mais não são do registro"); empty for others.
    QString aviso() const;
    const Identidade& identidade() const { return m_identidade; }

private:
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
    EstadoDoArquivo m_estado = EstadoDoArquivo::Registro;
    static_assert(sizeof(EstadoDoArquivo) <= 4);
};

// Its parts all move by their bytes, so a long list of jobs is shifted with
// one memory move.
Q_DECLARE_TYPEINFO(Trabalho, Q_RELOCATABLE_TYPE);

// The order of jobs by when they are: by date, then by time, one whose time
// cannot be read after the others of its day. Both dates must be readable.
// Jobs at the same day and time are equivalent: each list breaks the tie by
// file in its own way.
std::weak_ordering compararPorData(const Trabalho& a, const Trabalho& b);
