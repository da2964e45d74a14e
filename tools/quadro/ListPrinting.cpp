#include "tools/quadro/ListPrinting.h"

#include "tools/quadro/ModeloTrabalhos.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>
#include <numeric>

namespace {

using Marca = ModeloTrabalhos::Marca;

QString textoDaMarca(Marca marca)
{
    switch (marca) {
    case Marca::Hoje:
        return QStringLiteral("HOJE");
    case Marca::Semana:
        return QStringLiteral("SEMANA");
    case Marca::Problema:
        return QStringLiteral("PROBLEMA");
    case Marca::Nenhuma:
        break;
    }
    return {};
}

const QString kLegenda =
    QStringLiteral("HOJE: trabalho de hoje   SEMANA: nos próximos seis dias   "
                   "PROBLEMA: arquivo sem registro legível (o motivo na coluna Problema)");

// The printed table: the mark column first, then the texts of the chosen
// columns, one line of cells a row.
struct Tabela {
    QStringList cabecalhos;
    QList<QStringList> linhas;
    QList<Marca> marcas;
};

Tabela lerTabela(const QAbstractItemModel& modelo, const QList<int>& colunas)
{
    Tabela tabela;
    tabela.cabecalhos.append(QStringLiteral("Aviso"));
    for (const int c : colunas)
        tabela.cabecalhos.append(modelo.headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < modelo.rowCount(); ++r) {
        const QVariant marca = modelo.index(r, 0).data(ModeloTrabalhos::MarcaRole);
        tabela.marcas.append(marca.isValid() ? Marca(marca.toInt()) : Marca::Nenhuma);
        QStringList textos{textoDaMarca(tabela.marcas.last())};
        for (const int c : colunas) {
            // A line break typed into a field is shown as a space.
            QString texto = modelo.index(r, c).data().toString();
            texto.replace(QLatin1Char('\n'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '));
            textos.append(texto);
        }
        tabela.linhas.append(textos);
    }
    return tabela;
}

// Column widths: each its longest text, unless they do not fit in `largura`;
// then the columns wider than a fair share of what the narrow ones leave
// get that share each.
QList<double> larguras(const QList<double>& naturais, double largura)
{
    QList<double> resultado = naturais;
    if (std::accumulate(naturais.begin(), naturais.end(), 0.0) <= largura)
        return resultado;
    QList<int> largas(naturais.size());
    std::iota(largas.begin(), largas.end(), 0);
    double resto = largura;
    for (bool mudou = true; mudou && !largas.isEmpty();) {
        mudou = false;
        const double parte = resto / double(largas.size());
        for (qsizetype i = 0; i < largas.size(); ++i) {
            if (naturais[largas[i]] <= parte) {
                resto -= naturais[largas[i]];
                largas.removeAt(i);
                mudou = true;
                break;
            }
        }
    }
    for (const int c : largas)
        resultado[c] = resto / double(largas.size());
    return resultado;
}

class Impressao {
public:
    Impressao(QPrinter& impressora, const Tabela& tabela)
        : m_impressora(impressora), m_tabela(tabela), m_fonte(QStringLiteral("Liberation Sans"))
    {
        m_fonte.setPointSizeF(9);
        m_negrito = m_fonte;
        m_negrito.setBold(true);
        m_opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_opcao.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Measures the texts, turns the page if they need it and lays out the
    // columns; call before the painter begins.
    void preparar()
    {
        const QFontMetricsF normal(m_fonte, &m_impressora);
        const QFontMetricsF negrito(m_negrito, &m_impressora);
        m_folga = normal.averageCharWidth() * 1.5;
        m_linha = normal.height();
        QList<double> naturais;
        for (qsizetype c = 0; c < m_tabela.cabecalhos.size(); ++c) {
            double maior = negrito.horizontalAdvance(m_tabela.cabecalhos[c]);
            for (const QStringList& linha : m_tabela.linhas)
                maior = std::max(maior, (c == 0 ? negrito : normal).horizontalAdvance(linha[c]));
            naturais.append(std::ceil(maior + m_folga));
        }
        QPageLayout pagina = m_impressora.pageLayout();
        pagina.setOrientation(QPageLayout::Portrait);
        const double emPe = pagina.paintRectPixels(m_impressora.resolution()).width();
        const bool deitada = std::accumulate(naturais.begin(), naturais.end(), 0.0) > emPe;
        m_impressora.setPageOrientation(deitada ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_area = m_impressora.pageLayout().paintRectPixels(m_impressora.resolution());
        m_area.moveTo(0, 0);
        m_larguras = larguras(naturais, m_area.width());
    }

    bool imprimir(const QString& titulo)
    {
        QPainter pintor;
        if (!pintor.begin(&m_impressora))
            return false;
        m_pintor = &pintor;
        const QList<qsizetype> inicios = paginas();
        for (qsizetype p = 0; p < inicios.size(); ++p) {
            if (p > 0)
                m_impressora.newPage();
            double y = cabecalho(titulo);
            const qsizetype fim = p + 1 < inicios.size() ? inicios[p + 1] : m_tabela.linhas.size();
            for (qsizetype r = inicios[p]; r < fim; ++r)
                y += desenharLinha(m_tabela.linhas[r], m_tabela.marcas[r], y);
            pintor.setFont(m_fonte);
            pintor.drawText(
                QRectF(m_area.left(), m_area.bottom() - m_linha, m_area.width(), m_linha),
                Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("Página %1 de %2").arg(p + 1).arg(inicios.size()));
        }
        m_pintor = nullptr;
        return pintor.end();
    }

private:
    // Measured by the painter with the options it draws with, so that a
    // text wraps onto just the lines it was given.
    double alturaDaLinha(const QStringList& textos, bool negrito) const
    {
        const QFont antes = m_pintor->font();
        double altura = m_linha;
        for (qsizetype c = 0; c < textos.size(); ++c) {
            m_pintor->setFont(c == 0 || negrito ? m_negrito : m_fonte);
            const QRectF caixa(0, 0, largura(c), 1e6);
            altura = std::max(altura, m_pintor->boundingRect(caixa, textos[c], m_opcao).height());
        }
        m_pintor->setFont(antes);
        return altura + m_linha * 0.35;
    }

    // The width a column's text is laid out in, the gap to the next column
    // left out.
    double largura(qsizetype coluna) const { return m_larguras[coluna] - m_folga / 2; }

    double alturaDoCabecalho() const
    {
        const double legenda =
            m_pintor->boundingRect(QRectF(0, 0, m_area.width(), 1e6), Qt::TextWordWrap, kLegenda)
                .height();
        return m_linha * 1.6 + legenda + m_linha * 0.5 + alturaDaLinha(m_tabela.cabecalhos, true);
    }

    // The first row of each page.
    QList<qsizetype> paginas() const
    {
        const double livre = m_area.height() - alturaDoCabecalho() - m_linha * 1.5;
        QList<qsizetype> inicios{0};
        double usado = 0;
        for (qsizetype r = 0; r < m_tabela.linhas.size(); ++r) {
            const double altura =
                alturaDaLinha(m_tabela.linhas[r], m_tabela.marcas[r] == Marca::Hoje);
            if (usado > 0 && usado + altura > livre) {
                inicios.append(r);
                usado = 0;
            }
            usado += altura;
        }
        return inicios;
    }

    double cabecalho(const QString& titulo)
    {
        double y = m_area.top();
        m_pintor->setFont(m_negrito);
        m_pintor->drawText(QRectF(m_area.left(), y, m_area.width(), m_linha * 1.2),
                           Qt::AlignLeft | Qt::AlignVCenter, titulo);
        y += m_linha * 1.6;
        m_pintor->setFont(m_fonte);
        const QRectF caixa(m_area.left(), y, m_area.width(), m_area.height());
        QRectF usada;
        m_pintor->drawText(caixa, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, kLegenda,
                           &usada);
        y += usada.height() + m_linha * 0.5;
        m_pintor->setFont(m_negrito);
        y += desenharCelulas(m_tabela.cabecalhos, y, true);
        m_pintor->drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
        return y;
    }

    double desenharLinha(const QStringList& textos, Marca marca, double y)
    {
        // Today's jobs in bold all along, the mark in bold on every row.
        m_pintor->setFont(marca == Marca::Hoje ? m_negrito : m_fonte);
        const double altura = desenharCelulas(textos, y, marca == Marca::Hoje);
        if (marca == Marca::Problema || marca == Marca::Hoje) {
            QPen tracejado(Qt::black, 0, marca == Marca::Hoje ? Qt::SolidLine : Qt::DashLine);
            m_pintor->save();
            m_pintor->setPen(tracejado);
            m_pintor->drawLine(QPointF(m_area.left(), y + altura),
                               QPointF(m_area.right(), y + altura));
            m_pintor->restore();
        }
        return altura;
    }

    double desenharCelulas(const QStringList& textos, double y, bool negrito)
    {
        const QFont fonte = m_pintor->font();
        const double altura = alturaDaLinha(textos, negrito);
        double x = m_area.left();
        for (qsizetype c = 0; c < textos.size(); ++c) {
            m_pintor->setFont(c == 0 ? m_negrito : fonte);
            m_pintor->drawText(QRectF(x, y + m_linha * 0.15, largura(c), altura), textos[c],
                               m_opcao);
            x += m_larguras[c];
        }
        m_pintor->setFont(fonte);
        return altura;
    }

    QPrinter& m_impressora;
    const Tabela& m_tabela;
    QFont m_fonte;
    QFont m_negrito;
    QTextOption m_opcao;
    QPainter* m_pintor = nullptr;
    QRectF m_area;
    QList<double> m_larguras;
    double m_folga = 0;
    double m_linha = 0;
};

} // namespace

bool printList(QPrinter& impressora, const QAbstractItemModel& linhas, const QList<int>& colunas,
               const QString& titulo)
{
    const Tabela tabela = lerTabela(linhas, colunas);
    Impressao impressao(impressora, tabela);
    impressao.preparar();
    return impressao.imprimir(titulo);
}
