#pragma once

#include <QByteArrayView>
#include <QString>

class Saida;

// Rows of comma-separated values as RFC 4180 has them: a field holding a
// comma, a double quote or a line break is put in double quotes with its
// quotes doubled, and every row ends in CR LF. Texts are written in UTF-8.
class EscritorCsv {
public:
    explicit EscritorCsv(Saida& saida) : m_saida(saida) {}

    void campo(QByteArrayView utf8);
    void campo(const QString& texto) { campo(QByteArrayView(texto.toUtf8())); }
    void fimDaLinha();

private:
    Saida& m_saida;
    bool m_inicioDaLinha = true;
};
