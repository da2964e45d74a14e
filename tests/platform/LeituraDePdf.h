#pragma once

// Reads a printed PDF back with poppler's command-line tools, so that tests
// check what reached the page rather than what the code meant to draw.

#include <QList>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>

namespace LeituraDePdf {

// One printed line: its words joined by single spaces, the top left corner of
// its first word in the printer's device pixels, and its page (0 first).
struct Linha {
    int pagina = 0;
    double x = 0;
    double y = 0;
    QString texto;
};

inline QByteArray executar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0)
        return {};
    return processo.readAllStandardOutput();
}

// A field of pdfinfo's report ("Title", "Pages", "Page size"), or empty.
inline QString info(const QString& arquivo, const QString& campo)
{
    const QString saida = QString::fromUtf8(executar(QStringLiteral("pdfinfo"), {arquivo}));
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        if (linha.startsWith(campo + QLatin1Char(':')))
            return linha.mid(campo.size() + 1).trimmed();
    }
    return {};
}

// The lines of every page. Positions are turned from the PDF's points into
// pixels at dpi, measured from origem, the top left corner of the printable
// area in pixels of the whole sheet.
inline QList<Linha> linhas(const QString& arquivo, int dpi, QPointF origem)
{
    struct Palavra {
        int pagina;
        double x, y;
        QString texto;
    };
    QList<Palavra> palavras;
    QXmlStreamReader xml(executar(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")}));
    int pagina = -1;
    const double escala = dpi / 72.0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++pagina;
        } else if (xml.name() == QLatin1String("word")) {
            const auto atributos = xml.attributes();
            const double x =
                atributos.value(QLatin1String("xMin")).toDouble() * escala - origem.x();
            const double y =
                atributos.value(QLatin1String("yMin")).toDouble() * escala - origem.y();
            palavras.append({pagina, x, y, xml.readElementText()});
        }
    }
    std::stable_sort(palavras.begin(), palavras.end(), [](const Palavra& a, const Palavra& b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        if (qAbs(a.y - b.y) > 1.0)
            return a.y < b.y;
        return a.x < b.x;
    });
    QList<Linha> resultado;
    for (const Palavra& palavra : palavras) {
        if (!resultado.isEmpty() && resultado.last().pagina == palavra.pagina &&
            qAbs(resultado.last().y - palavra.y) <= 1.0) {
            resultado.last().texto += QLatin1Char(' ') + palavra.texto;
            resultado.last().y = qMin(resultado.last().y, palavra.y);
        } else {
            resultado.append({palavra.pagina, palavra.x, palavra.y, palavra.texto});
        }
    }
    return resultado;
}

} // namespace LeituraDePdf
