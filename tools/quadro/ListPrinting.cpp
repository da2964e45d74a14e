#include "tools/quadro/ListPrinting.h"

#include "tools/quadro/ModeloTrabalhos.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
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
    case Marca::Passado:
        return QStringLiteral("PASSADO");
    case Marca::Nenhuma:
        break;
    }
    return {};
}

const QString kLegenda =
    QStringLiteral("HOJE: trabalho de hoje   SEMANA: nos próximos seis dias   "
                   "PROBLEMA: arquivo sem registro legível (o motivo na coluna Problema)   "
                   "PASSADO: trabalho que já passou, achado pela busca");

// The printed table: the mark column first, then the texts of the chosen
// columns, one line of cells a row.
struct Tabela {
    QList<int> colunas; // the model's, -1 for the mark
    QStringList cabecalhos;
    QList<QStringList> linhas;
    QList<Marca> marcas;
};

Tabela lerTabela(const QAbstractItemModel& modelo, const QList<int>& colunas)
{
    Tabela tabela;
    tabela.colunas = QList<int>{-1} + colunas;
    tabela.cabecalhos.append(QStringLiteral("Aviso"));
    for (const int c : colunas)
        tabela.cabecalhos.append(modelo.headerData(c, Qt::Horizontal).toString());
    // A file in trouble is named on paper also when the list leaves its
    // column out: the row says nothing else of it.
    const bool semArquivo = !colunas.contains(ModeloTrabalhos::Arquivo);
    for (int r = 0; r < modelo.rowCount(); ++r) {
        const QVariant marca = modelo.index(r, 0).data(ModeloTrabalhos::MarcaRole);
        tabela.marcas.append(marca.isValid() ? Marca(marca.toInt()) : Marca::Nenhuma);
        QStringList textos{textoDaMarca(tabela.marcas.last())};
        for (const int c : colunas) {
            // A line break typed into a field is shown as a space.
            QString texto = modelo.index(r, c).data().toString();
            if (semArquivo && c == ModeloTrabalhos::Problema && !texto.isEmpty())
                texto = QStringLiteral("%1: %2").arg(
                    modelo.index(r, ModeloTrabalhos::Arquivo).data().toString(), texto);
            texto.replace(QLatin1Char('\n'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '));
            textos.append(texto);
        }
        tabela.linhas.append(textos);
    }
    return tabela;
}

// Column widths: each its longest text when they all fit in `largura`;
// otherwise each gets its least (its longest word, or its longest text for a
// column that is never wrapped) and what is left goes to the columns in the
// share of what they lack. When not even the least widths fit, the columns
// that are never wrapped keep theirs and the others share the rest, their
// longest words broken.
QList<double> larguras(const QList<double>& naturais, const QList<double>& minimos,
                       const QList<bool>& inteiras, double largura)
{
    const double natural = std::accumulate(naturais.begin(), naturais.end(), 0.0);
    if (natural <= largura)
        return naturais;
    const double minimo = std::accumulate(minimos.begin(), minimos.end(), 0.0);
    QList<double> resultado = minimos;
    if (minimo < largura) {
        const double parte = (largura - minimo) / (natural - minimo);
        for (qsizetype c = 0; c < resultado.size(); ++c)
            resultado[c] += (naturais[c] - minimos[c]) * parte;
        return resultado;
    }
    double fixas = 0;
    for (qsizetype c = 0; c < resultado.size(); ++c)
        fixas += inteiras[c] ? minimos[c] : 0;
    const double escala = std::max(0.0, largura - fixas) / (minimo - fixas);
    for (qsizetype c = 0; c < resultado.size(); ++c) {
        if (!inteiras[c])
            resultado[c] *= escala;
    }
    return resultado;
}

// The columns whose texts are read at a glance and never wrapped: the
// mark, the date and the time.
bool inteira(int coluna)
{
    return coluna < 0 || coluna == ModeloTrabalhos::Data || coluna == ModeloTrabalhos::Horario;
}

// The parts a text may be wrapped between, as the printer breaks lines: after
// spaces and hyphens; a telephone column only between its numbers, so that
// no number is broken.
QStringList pedacos(const QString& texto, int coluna)
{
    static const QRegularExpression entrePalavras(QStringLiteral("\\s+|(?<=-)"));
    static const QRegularExpression entreNumeros(QStringLiteral("(?<=[/,;])"));
    QStringList partes =
        texto.split(coluna == ModeloTrabalhos::Telefone ? entreNumeros : entrePalavras);
    for (QString& p : partes)
        p = p.trimmed();
    return partes;
}

// A telephone column's text in lines no wider than `largura`, broken only
// between its numbers as long as each fits on a line.
QString entreNumerosEmLinhas(const QString& texto, double largura, const QFontMetricsF& medidas)
{
    static const QRegularExpression depoisDoSeparador(QStringLiteral("(?<=[/,;])\\s*"));
    QStringList linhas;
    for (const QString& numero : texto.split(depoisDoSeparador)) {
        if (!linhas.isEmpty() &&
            medidas.horizontalAdvance(linhas.last() + QLatin1Char(' ') + numero) <= largura)
            linhas.last() += QLatin1Char(' ') + numero;
        else
            linhas.append(numero);
    }
    return linhas.join(QLatin1Char('\n'));
}

class Impressao {
public:
    Impressao(QPrinter& impressora, Tabela tabela)
        : m_impressora(impressora), m_tabela(std::move(tabela)),
          m_fonte(QStringLiteral("Liberation Sans"))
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
        QList<double> minimos;
        QList<bool> inteiras;
        for (qsizetype c = 0; c < m_tabela.cabecalhos.size(); ++c) {
            // Bold, as today's rows are printed.
            const QFontMetricsF& medidas = negrito;
            double maior = negrito.horizontalAdvance(m_tabela.cabecalhos[c]);
            double palavra = maior;
            for (const QStringList& linha : m_tabela.linhas) {
                maior = std::max(maior, medidas.horizontalAdvance(linha[c]));
                for (const QString& p : pedacos(linha[c], m_tabela.colunas[c]))
                    palavra = std::max(palavra, medidas.horizontalAdvance(p));
            }
            naturais.append(std::ceil(maior + m_folga));
            inteiras.append(inteira(m_tabela.colunas[c]));
            minimos.append(inteiras.last() ? naturais.last() : std::ceil(palavra + m_folga));
        }
        QPageLayout pagina = m_impressora.pageLayout();
        pagina.setOrientation(QPageLayout::Portrait);
        const double emPe = pagina.paintRectPixels(m_impressora.resolution()).width();
        const bool deitada = std::accumulate(minimos.begin(), minimos.end(), 0.0) > emPe;
        m_impressora.setPageOrientation(deitada ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_area = m_impressora.pageLayout().paintRectPixels(m_impressora.resolution());
        m_area.moveTo(0, 0);
        m_larguras = larguras(naturais, minimos, inteiras, m_area.width());
        for (qsizetype c = 0; c < m_tabela.colunas.size(); ++c) {
            if (m_tabela.colunas[c] != ModeloTrabalhos::Telefone)
                continue;
            for (QStringList& linha : m_tabela.linhas)
                linha[c] = entreNumerosEmLinhas(linha[c], largura(c), negrito);
        }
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
    Tabela m_tabela;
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
    Tabela tabela = lerTabela(linhas, colunas);
    Impressao impressao(impressora, std::move(tabela));
    impressao.preparar();
    return impressao.imprimir(titulo);
}
