#pragma once

#include <QByteArrayView>
#include <QString>

class Saida;

// Rows of comma-separated values as RFC 4180 has them: a field holding a
// comma, a double quote or a line break is put in double quotes with its
// quotes doubled, and every row ends in CR LF. Texts are written in UTF-8.
//
// With protegerFormulas, a field a spreadsheet would take for a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets an
// apostrophe in front, as is common practice against formulas hidden in
// exported data: a client's name "=HYPERLINK(...)" must not become a live
// link or command when the table is opened.
class EscritorCsv {
public:
    EscritorCsv(Saida& saida, bool protegerFormulas) : m_saida(saida), m_proteger(protegerFormulas)
    {
    }

    void campo(QByteArrayView utf8);
    void campo(const QString& texto) { campo(QByteArrayView(texto.toUtf8())); }
    void fimDaLinha();

    // Whether the guard puts an apostrophe before this field.
    static bool pareceFormula(QByteArrayView utf8);

private:
    Saida& m_saida;
    bool m_proteger;
    bool m_inicioDaLinha = true;
};
