#include "tools/quadro/ListPrinting.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <array>
#include <numeric>

namespace {

// The share of the line each column gets: date, time, client, service,
// telephone, place, file.
constexpr std::array<double, 7> kLarguras{0.09, 0.07, 0.22, 0.17, 0.14, 0.17, 0.14};

class Pagina {
public:
    Pagina(QPainter& pintor, const QRectF& area, const QAbstractItemModel& linhas)
        : m_pintor(pintor), m_area(area), m_linhas(linhas)
    {
        QFont fonte(QStringLiteral("Liberation Sans"));
        fonte.setPointSizeF(9);
        m_pintor.setFont(fonte);
        m_altura = QFontMetricsF(fonte, m_pintor.device()).height() * 1.35;
        const double soma = std::accumulate(kLarguras.begin(), kLarguras.end(), 0.0);
        double x = m_area.left();
        for (int c = 0; c < int(kLarguras.size()) && c < m_linhas.columnCount(); ++c) {
            const double largura = m_area.width() * kLarguras[std::size_t(c)] / soma;
            m_colunas.append(QRectF(x, 0, largura, m_altura));
            x += largura;
        }
    }

    double alturaDaLinha() const { return m_altura; }
    // Lines left for rows once the title, the headers and the foot are set.
    int linhasPorPagina() const { return qMax(1, int(m_area.height() / m_altura) - 4); }

    void cabecalho(const QString& titulo, double& y)
    {
        QFont negrito = m_pintor.font();
        negrito.setBold(true);
        const QFont normal = m_pintor.font();
        m_pintor.setFont(negrito);
        m_pintor.drawText(QRectF(m_area.left(), y, m_area.width(), m_altura),
                          Qt::AlignLeft | Qt::AlignVCenter, titulo);
        y += m_altura * 1.5;
        QStringList textos;
        for (int c = 0; c < m_colunas.size(); ++c)
            textos.append(m_linhas.headerData(c, Qt::Horizontal).toString());
        linha(textos, y);
        m_pintor.setFont(normal);
        m_pintor.drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
    }

    void linha(const QStringList& textos, double& y)
    {
        const QFontMetricsF medidas(m_pintor.font(), m_pintor.device());
        for (int c = 0; c < m_colunas.size() && c < textos.size(); ++c) {
            QRectF celula = m_colunas[c].translated(0, y);
            celula.setWidth(celula.width() - medidas.averageCharWidth());
            m_pintor.drawText(celula, Qt::AlignLeft | Qt::AlignVCenter,
                              medidas.elidedText(textos[c], Qt::ElideRight, celula.width()));
        }
        y += m_altura;
    }

    void rodape(int pagina, int paginas)
    {
        m_pintor.drawText(
            QRectF(m_area.left(), m_area.bottom() - m_altura, m_area.width(), m_altura),
            Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
    }

private:
    QPainter& m_pintor;
    QRectF m_area;
    const QAbstractItemModel& m_linhas;
    QList<QRectF> m_colunas;
    double m_altura = 0;
};

QStringList textosDaLinha(const QAbstractItemModel& linhas, int r)
{
    QStringList textos;
    for (int c = 0; c < linhas.columnCount(); ++c) {
        // One line per row: a line break typed into a field is shown as a space.
        QString texto = linhas.index(r, c).data().toString();
        texto.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        textos.append(texto);
    }
    return textos;
}

} // namespace

bool printList(QPrinter& impressora, const QAbstractItemModel& linhas, const QString& titulo)
{
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return false;
    const QRectF area = impressora.pageLayout().paintRectPixels(impressora.resolution());
    Pagina pagina(pintor, QRectF(QPointF(0, 0), area.size()), linhas);
    const int porPagina = pagina.linhasPorPagina();
    const int total = linhas.rowCount();
    const int paginas = qMax(1, (total + porPagina - 1) / porPagina);
    for (int p = 0; p < paginas; ++p) {
        if (p > 0)
            impressora.newPage();
        double y = 0;
        pagina.cabecalho(titulo, y);
        for (int r = p * porPagina; r < qMin(total, (p + 1) * porPagina); ++r)
            pagina.linha(textosDaLinha(linhas, r), y);
        pagina.rodape(p + 1, paginas);
    }
    return pintor.end();
}
