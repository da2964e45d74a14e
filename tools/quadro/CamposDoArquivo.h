#pragma once

#include "tools/quadro/Trabalho.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

// The 25 texts of a row's file, for the columns of fields a person chooses
// to see. A row keeps only what the board always shows, so these are read
// from the file when a cell first asks and kept until the file changes; a
// folder nobody shows extra columns for costs nothing more.
class CamposDoArquivo {
public:
    // The 25 texts as the file holds them now; empty texts for a file with
    // no readable record.
    const QStringList& de(const Trabalho& trabalho) const;
    void limpar() { m_lidos.clear(); }

private:
    struct Lidos {
        Identidade identidade;
        QStringList textos;
    };
    mutable QHash<QByteArray, Lidos> m_lidos;
};
