#include "tools/quadro/TabelaTrabalhos.h"

#include "tools/common/AccentFolding.h"
#include "tools/quadro/ModeloTrabalhos.h"
#include "tools/quadro/MotivoPelaLinha.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace {

// A cell in a line of tab-separated text: a tab or a line break typed into a
// field would start another cell or row.
QString semQuebras(QString texto)
{
    for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
        texto.replace(c, QLatin1Char(' '));
    return texto;
}

} // namespace

TabelaTrabalhos::TabelaTrabalhos(QAbstractItemModel* filtro, QWidget* parent)
    : QTableView(parent), m_columns(filtro), m_aviso(new QLabel(this))
{
    setModel(&m_columns);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // The grid is drawn cell by cell, so that a file's reason can run
    // across the empty cells of its row.
    setShowGrid(false);
    setItemDelegate(new MotivoPelaLinha(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsMovable(true);

    m_aviso->setParent(viewport());
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->setWordWrap(true);
    m_aviso->setTextFormat(Qt::PlainText);
    QFont maior = m_aviso->font();
    maior.setPointSizeF(maior.pointSizeF() * 1.2);
    m_aviso->setFont(maior);
    m_aviso->hide();
}

void TabelaTrabalhos::keyboardSearch(const QString& search)
{
    if (!model() || search.isEmpty())
        return;
    // Keys typed in quick succession spell one name, as in any list.
    if (!m_digitado.isValid() || m_digitado.elapsed() > QApplication::keyboardInputInterval())
        m_procura.clear();
    m_digitado.start();
    m_procura += search;

    // The same letter again goes on to the next name with that letter; a
    // growing name keeps the current row while it still fits.
    QString procurado = foldAccentsAndCase(m_procura);
    const bool repetida = std::all_of(procurado.begin(), procurado.end(),
                                      [&](QChar c) { return c == procurado.front(); });
    if (repetida)
        procurado.truncate(1);
    const QAbstractItemModel* filtro = m_columns.sourceModel();
    const int linhas = filtro->rowCount();
    const QModelIndex atual = currentIndex();
    const int partida = !atual.isValid() ? 0 : (repetida ? atual.row() + 1 : atual.row());
    for (int i = 0; i < linhas; ++i) {
        const int linha = (partida + i) % linhas;
        const QString nome = model()->index(linha, ModeloTrabalhos::Cliente).data().toString();
        if (foldAccentsAndCase(nome).startsWith(procurado)) {
            emit rowChosen();
            setCurrentIndex(atual.isValid() ? atual.siblingAtRow(linha)
                                            : cell(linha, ModeloTrabalhos::Cliente));
            scrollTo(currentIndex());
            return;
        }
    }
}

QModelIndex TabelaTrabalhos::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    emit rowChosen();
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TabelaTrabalhos::mousePressEvent(QMouseEvent* event)
{
    emit rowChosen();
    QTableView::mousePressEvent(event);
}

void TabelaTrabalhos::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QTableView's own tells the reader of a focus move to the cell however
    // the row became current, so a reader took every search for a move into
    // the table and read it from there. Without the focus, the view's part
    // alone, passing over the table's.
    if (hasFocus()) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::currentChanged(current, previous);
}

void TabelaTrabalhos::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // After the focus move of the table itself, which the window tells once
    // this returns; told before it, the cell would be lost behind it.
    QMetaObject::invokeMethod(this, &TabelaTrabalhos::tellCurrentCell, Qt::QueuedConnection);
}

void TabelaTrabalhos::tellCurrentCell()
{
    if (!QAccessible::isActive() || !hasFocus() || !currentIndex().isValid())
        return;
    QAccessibleInterface* tabela = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* celulas = tabela ? tabela->tableInterface() : nullptr;
    QAccessibleInterface* celula =
        celulas ? celulas->cellAt(currentIndex().row(), currentIndex().column()) : nullptr;
    if (!celula)
        return;
    QAccessibleEvent foco(this, QAccessible::Focus);
    foco.setChild(tabela->indexOfChild(celula));
    QAccessible::updateAccessibility(&foco);
}

void TabelaTrabalhos::definirAviso(const QString& texto)
{
    m_aviso->setText(texto);
    m_aviso->setVisible(!texto.isEmpty());
    // A screen reader reads the table's cells, not what is drawn over it:
    // the line is the empty table's description.
    setAccessibleDescription(texto);
    posicionarAviso();
}

QModelIndex TabelaTrabalhos::cell(int linha, int coluna) const
{
    return m_columns.index(linha, qMax(0, m_columns.placeOf(coluna)));
}

QModelIndex TabelaTrabalhos::toFilter(const QModelIndex& daTabela) const
{
    if (!daTabela.isValid())
        return {};
    return m_columns.sourceModel()->index(daTabela.row(), m_columns.columnAt(daTabela.column()));
}

void TabelaTrabalhos::widenToFit(int coluna, const QString& texto, bool negrito)
{
    const int lugar = m_columns.placeOf(coluna);
    if (lugar < 0)
        return;
    QFont fonte = font();
    fonte.setBold(negrito);
    // The cell's margins and the sort arrow's room, as the style gives them.
    const int largura = QFontMetrics(fonte).horizontalAdvance(texto) +
                        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) +
                        style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this);
    if (columnWidth(lugar) < largura)
        setColumnWidth(lugar, largura);
}

QList<int> TabelaTrabalhos::visibleColumns() const
{
    QList<int> colunas;
    const QHeaderView* cabecalho = horizontalHeader();
    for (int v = 0; v < cabecalho->count(); ++v)
        colunas.append(m_columns.columnAt(cabecalho->logicalIndex(v)));
    return colunas;
}

QString TabelaTrabalhos::selectionAsText() const
{
    QList<int> linhas;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        linhas.append(i.row());
    if (linhas.isEmpty() && currentIndex().isValid())
        linhas.append(currentIndex().row());
    std::sort(linhas.begin(), linhas.end());
    const QList<int> colunas = visibleColumns();
    const QAbstractItemModel* filtro = m_columns.sourceModel();
    QStringList texto;
    QStringList celulas;
    for (const int c : colunas)
        celulas.append(semQuebras(filtro->headerData(c, Qt::Horizontal).toString()));
    texto.append(celulas.join(QLatin1Char('\t')));
    for (const int r : linhas) {
        celulas.clear();
        for (const int c : colunas)
            celulas.append(semQuebras(filtro->index(r, c).data().toString()));
        texto.append(celulas.join(QLatin1Char('\t')));
    }
    return texto.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TabelaTrabalhos::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    posicionarAviso();
}

void TabelaTrabalhos::posicionarAviso()
{
    // Across the top of the empty table, where the first rows would be.
    const QRect area = viewport()->rect().adjusted(16, 24, -16, 0);
    m_aviso->setGeometry(area.x(), area.y(), area.width(),
                         m_aviso->heightForWidth(area.width()) + 8);
}
