#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// What tells one version of a file from the next without reading it: a save
// by renaming a new file over the old one changes the inode, a save in place
// changes the size or the modification time.
struct Identidade {
    quint64 inode = 0;
    qint64 tamanho = -1;
    qint64 modificacaoNs = 0;
    bool operator==(const Identidade&) const = default;
};

// The identity of the file at the native path, or nullopt when it is gone.
std::optional<Identidade> identidadeDe(const QByteArray& caminhoNativo);

// One row of the board: the texts it shows and the folded text the search
// looks through. The record itself is not kept, so a folder of many files
// costs only what its rows show.
struct Trabalho {
    enum class Situacao {
        Registro,   // a whole record was read
        Vazio,      // 0 bytes: no record yet
        Danificado, // 1 to 1211 bytes
        Ilegivel,   // the file could not be opened or read
    };
    QByteArray caminho; // the system's bytes, for opening and for the watch
    QString arquivo;    // the name under the folder, as a person reads it
    QString data;
    QString horario;
    QString nome;
    QString servico;
    QString telefone;
    QString local;
    // The 25 texts and the file name, accents and case folded, for the search.
    QString busca;
    std::optional<QDate> dataLida;
    std::optional<int> minutos;
    Situacao situacao = Situacao::Registro;
    QString motivo; // why a row that is not a record has no texts
    Identidade identidade;

    bool temProblema() const { return situacao != Situacao::Registro; }
};

// Reads the data file at the native path into a row; `raiz` is the folder the
// board shows, whose part of the path is left out of the shown name. Never
// throws: a file that cannot be read becomes a row with its reason.
Trabalho lerTrabalho(const QByteArray& caminhoNativo, const QByteArray& raiz);
