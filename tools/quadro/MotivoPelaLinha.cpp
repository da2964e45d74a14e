#include "tools/quadro/MotivoPelaLinha.h"

#include "tools/quadro/ModeloTrabalhos.h"
#include "tools/quadro/ShownColumns.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

MotivoPelaLinha::MotivoPelaLinha(QTableView* tabela) : QStyledItemDelegate(tabela), m_tabela(tabela)
{
}

QString MotivoPelaLinha::comBytesAMais(const QString& arquivo, qint64 aMais)
{
    if (aMais <= 0)
        return arquivo;
    return aMais == 1 ? QStringLiteral("%1  (+1 byte)").arg(arquivo)
                      : QStringLiteral("%1  (+%2 bytes)").arg(arquivo).arg(aMais);
}

std::pair<int, int> MotivoPelaLinha::trechoVazio(const QModelIndex& index) const
{
    if (index.data(ModeloTrabalhos::MarcaRole).toInt() != int(ModeloTrabalhos::Marca::Problema))
        return {-1, -1};
    const QHeaderView* cabecalho = m_tabela->horizontalHeader();
    const auto vazia = [&](int lugar) {
        return index.siblingAtColumn(cabecalho->logicalIndex(lugar)).data().toString().isEmpty();
    };
    int primeiro = 0;
    while (primeiro < cabecalho->count() && !vazia(primeiro))
        ++primeiro;
    int ultimo = primeiro;
    while (ultimo + 1 < cabecalho->count() && vazia(ultimo + 1))
        ++ultimo;
    if (primeiro >= cabecalho->count())
        return {-1, -1};
    return {primeiro, ultimo};
}

void MotivoPelaLinha::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem celula = option;
    initStyleOption(&celula, index);
    // A file longer than a record says so by its name, in the drawing only.
    const auto* colunas = qobject_cast<const ShownColumns*>(index.model());
    if (colunas && colunas->columnAt(index.column()) == ModeloTrabalhos::Arquivo) {
        celula.text =
            comBytesAMais(celula.text, index.data(ModeloTrabalhos::BytesAMaisRole).toLongLong());
    }
    m_tabela->style()->drawControl(QStyle::CE_ItemViewItem, &celula, painter, m_tabela);

    const QHeaderView* cabecalho = m_tabela->horizontalHeader();
    const int lugar = cabecalho->visualIndex(index.column());
    const auto [primeiro, ultimo] = trechoVazio(index);
    const bool noTrecho = primeiro >= 0 && lugar >= primeiro && lugar <= ultimo;

    painter->save();
    if (noTrecho) {
        const int esquerda = cabecalho->sectionViewportPosition(cabecalho->logicalIndex(primeiro));
        const int fim = cabecalho->logicalIndex(ultimo);
        const int direita = cabecalho->sectionViewportPosition(fim) + cabecalho->sectionSize(fim);
        const int margem = m_tabela->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        const QRect trecho =
            QRect(esquerda, option.rect.top(), direita - esquerda, option.rect.height())
                .adjusted(margem, 0, -margem, 0);
        // Each cell of the run draws its own part of the one text.
        painter->setClipRect(option.rect);
        QFont negrito = option.font;
        negrito.setBold(true);
        painter->setFont(negrito);
        const QVariant cor = index.data(Qt::ForegroundRole);
        painter->setPen(option.state & QStyle::State_Selected
                            ? option.palette.color(QPalette::HighlightedText)
                        : cor.canConvert<QBrush>() ? cor.value<QBrush>().color()
                                                   : option.palette.color(QPalette::Text));
        const QString motivo = QFontMetrics(negrito).elidedText(
            index.data(Qt::ToolTipRole).toString(), Qt::ElideRight, trecho.width());
        painter->drawText(trecho, int(Qt::AlignLeft | Qt::AlignVCenter), motivo);
        painter->setClipping(false);
    }
    // The grid, as the table would draw it, but with no line inside the run.
    painter->setPen(QColor::fromRgba(
        QRgb(m_tabela->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, m_tabela))));
    const QRect& r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (!noTrecho || lugar == ultimo)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}
