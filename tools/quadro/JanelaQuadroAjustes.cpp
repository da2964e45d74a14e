#include "tools/quadro/JanelaQuadro.h"

#include "tools/quadro/TabelaTrabalhos.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>

// What the board remembers for the person between starts, and the size it
// opens in the first time.

QSettings JanelaQuadro::configuracao()
{
    return QSettings(QStringLiteral("Tipolux"), QStringLiteral("tipolux-quadro"));
}

void JanelaQuadro::tamanhoInicial()
{
    // A part of the screen, whatever its size and scale; the table gains
    // little past a width that shows every column.
    const QRect livre = screen()->availableGeometry();
    const QSize tamanho(std::min(livre.width() * 9 / 10, 1400),
                        std::min(livre.height() * 85 / 100, 900));
    resize(tamanho);
    move(livre.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2));
}

void JanelaQuadro::restaurarAjustes()
{
    const QSettings ajustes = configuracao();
    // The record's fields are there to be chosen; the board shows its own.
    QVariantList ocultas;
    for (int c = ModeloTrabalhos::PrimeiroCampo; c < ModeloTrabalhos::NumeroDeColunas; ++c)
        ocultas.append(c);
    ocultas = ajustes.value(QStringLiteral("colunas/ocultas"), ocultas).toList();
    for (const QVariant& c : ocultas)
        m_tabela->columns().setShown(c.toInt(), false);
    // Room left at the usual size for the Problema column.
    const int larguras[] = {90, 60, 200, 150, 140, 150, 140};
    for (int c = 0; c < int(std::size(larguras)); ++c) {
        if (const int lugar = m_tabela->columns().placeOf(c); lugar >= 0)
            m_tabela->setColumnWidth(lugar, larguras[c]);
    }
    // Widths and order of the same columns as they were left.
    m_tabela->horizontalHeader()->restoreState(
        ajustes.value(QStringLiteral("colunas/cabecalho")).toByteArray());

    if (!restoreGeometry(ajustes.value(QStringLiteral("janela")).toByteArray()))
        tamanhoInicial();
    // A size kept from a larger screen is brought back within this one.
    const QRect livre = screen()->availableGeometry();
    if (width() > livre.width() || height() > livre.height())
        tamanhoInicial();

    m_subpastas->setChecked(ajustes.value(QStringLiteral("subpastas"), false).toBool());
    m_problemas->setChecked(ajustes.value(QStringLiteral("problemas"), false).toBool());
    const int coluna = ajustes.value(QStringLiteral("ordem/coluna"), ModeloTrabalhos::Data).toInt();
    const auto ordem = Qt::SortOrder(
        ajustes.value(QStringLiteral("ordem/sentido"), int(Qt::AscendingOrder)).toInt());
    ordenar(coluna, ordem);
    // The board opens on the coming jobs, today's at the top.
    m_proximos->setChecked(ajustes.value(QStringLiteral("proximos"), true).toBool());
}

void JanelaQuadro::ordenar(int coluna, Qt::SortOrder ordem)
{
    if (const int lugar = m_tabela->columns().placeOf(coluna); lugar >= 0)
        m_tabela->sortByColumn(lugar, ordem);
    else
        m_filtro.sort(coluna, ordem);
}

void JanelaQuadro::marcarOrdem()
{
    // The header's arrow on the sorted column wherever it is now, or on none
    // while it is hidden; the rows keep their order.
    QHeaderView* cabecalho = m_tabela->horizontalHeader();
    const QSignalBlocker quieto(cabecalho);
    cabecalho->setSortIndicator(m_tabela->columns().placeOf(m_filtro.sortColumn()),
                                m_filtro.sortOrder());
}

void JanelaQuadro::guardarAjustes() const
{
    QSettings ajustes = configuracao();
    ajustes.setValue(QStringLiteral("subpastas"), m_subpastas->isChecked());
    ajustes.setValue(QStringLiteral("proximos"), m_proximos->isChecked());
    ajustes.setValue(QStringLiteral("problemas"), m_problemas->isChecked());
    ajustes.setValue(QStringLiteral("ordem/coluna"), m_filtro.sortColumn());
    ajustes.setValue(QStringLiteral("ordem/sentido"), int(m_filtro.sortOrder()));
    QVariantList ocultas;
    for (int c = 0; c < ModeloTrabalhos::NumeroDeColunas; ++c) {
        if (!m_tabela->columns().isShown(c))
            ocultas.append(c);
    }
    ajustes.setValue(QStringLiteral("colunas/ocultas"), ocultas);
    ajustes.setValue(QStringLiteral("colunas/cabecalho"),
                     m_tabela->horizontalHeader()->saveState());
    ajustes.setValue(QStringLiteral("janela"), saveGeometry());
}
