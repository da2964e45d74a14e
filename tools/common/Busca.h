#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Trabalho;

// The one search rule of the board and of "tipolux-dgr find": a job is found
// when every word searched for is somewhere in its 25 texts or its file name,
// in any order and any field, case and accents aside; a word of digits (with
// a telephone's punctuation, as in "(21)" or "98765-4321") also finds the
// telephone written with any other punctuation.
class Busca {
public:
    Busca() = default;
    explicit Busca(const QString& texto);

    bool vazia() const { return m_palavras.isEmpty(); }
    // The same words, so the same jobs are found.
    bool operator==(const Busca& outra) const;

    bool acha(const Trabalho& trabalho) const;
    // Whether one text (one field of a job found) holds one of the words, or
    // the digits of one: the fields a job was found by.
    bool achaEm(const QString& texto) const;

private:
    struct Palavra {
        QByteArray texto; // folded, as UTF-8 like a job's search text
        QString digitos;  // its digits, for a word that is a telephone's part
    };
    QList<Palavra> m_palavras;
};
