#include "tools/quadro/JanelaQuadro.h"

#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/MessageBox.h"
#include "tools/quadro/MotivoPelaLinha.h"
#include "tools/quadro/TabelaTrabalhos.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// The board's window built: its controls, commands, menus and status bar.
// What each command does lives in the window's other files, by subject.

namespace {

// A command of the window: its keys, and on a tool bar its name with the
// first key.
QAction* comando(QWidget* janela, const QString& texto, const QList<QKeySequence>& teclas)
{
    auto* acao = new QAction(texto, janela);
    acao->setShortcuts(teclas);
    if (!teclas.isEmpty())
        acao->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString(texto).remove(u'&').remove(u'…'),
                                          teclas.first().toString(QKeySequence::NativeText)));
    janela->addAction(acao);
    return acao;
}

} // namespace

QString JanelaQuadro::titulo()
{
    return QStringLiteral("Tipolux - Quadro de Trabalhos");
}

JanelaQuadro::JanelaQuadro(QWidget* parent)
    : QMainWindow(parent), m_filtro(&m_modelo), m_watcher(&m_modelo),
      m_tabela(new TabelaTrabalhos(&m_filtro, this)), m_busca(new QLineEdit(this)),
      m_subpastas(new QCheckBox(QStringLiteral("Incluir &subpastas"), this)),
      m_proximos(new QCheckBox(QStringLiteral("Só os &próximos trabalhos"), this)),
      m_problemas(new QCheckBox(QStringLiteral("Só os com pro&blema"), this)),
      m_lendo(new QLabel(this)), m_comProblema(new QLabel(this)), m_contagem(new QLabel(this)),
      m_progresso(new QProgressBar(this))
{
    setWindowTitle(titulo());

    m_tabela->setSortingEnabled(true);
    m_tabela->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tabela->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tabela->setAccessibleName(QStringLiteral("Trabalhos"));
    setCentralWidget(m_tabela);

    m_busca->setPlaceholderText(QStringLiteral("Procurar em todos os campos (Ctrl+F)"));
    m_busca->setClearButtonEnabled(true);
    m_busca->setAccessibleName(QStringLiteral("Procurar"));
    m_busca->installEventFilter(this);
    // The box's clear button, for screen readers, by what it does.
    for (auto* limpar : m_busca->findChildren<QToolButton*>())
        limpar->setAccessibleName(QStringLiteral("Limpar a busca"));
    m_problemas->setToolTip(
        QStringLiteral("Mostra só os arquivos vazios, danificados ou que não se deixam ler"));

    montarComandos();
    montarMenuDeColunas();
    montarBarraDeStatus();

    // Tab goes round the search box, the switches and the table.
    setTabOrder(m_busca, m_subpastas);
    setTabOrder(m_subpastas, m_proximos);
    setTabOrder(m_proximos, m_problemas);
    setTabOrder(m_problemas, m_tabela);

    connect(m_tabela, &TabelaTrabalhos::rowChosen, this, [this] { m_linhaEscolhida = true; });
    connect(m_busca, &QLineEdit::textChanged, this, [this](const QString& texto) {
        m_linhaEscolhida = false;
        m_filtro.definirBusca(texto);
        // The empty table's line names what is searched, also when the
        // rows stay none.
        atualizarContagem();
    });
    connect(m_tabela, &QTableView::activated, this, &JanelaQuadro::abrirTrabalho);
    connect(m_tabela, &QWidget::customContextMenuRequested, this, [this](const QPoint& onde) {
        // From the mouse, the row under it; from the menu key, the current one.
        QModelIndex linha = m_tabela->indexAt(onde);
        if (!linha.isValid())
            linha = m_tabela->currentIndex();
        if (!linha.isValid())
            return;
        if (!m_tabela->selectionModel()->isRowSelected(linha.row(), {}))
            m_tabela->setCurrentIndex(linha);
        const QPoint ponto =
            m_tabela->indexAt(onde).isValid() ? onde : m_tabela->visualRect(linha).bottomLeft();
        m_menuDaLinha->popup(m_tabela->viewport()->mapToGlobal(ponto));
    });
    connect(m_tabela->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& onde) {
                m_menuDeColunas->popup(m_tabela->horizontalHeader()->mapToGlobal(onde));
            });
    bindCommand(m_subpastas, &QCheckBox::toggled, this, &JanelaQuadro::recarregar);
    bindCommand(m_proximos, &QCheckBox::toggled, this, &JanelaQuadro::alternarProximos);
    connect(m_problemas, &QCheckBox::toggled, &m_filtro, &FiltroTrabalhos::definirSoProblemas);

    montarLeitura();

    // Both models: the filter takes a row out while the model still holds
    // it, and a row the filter hides changes only the model's count; a file
    // read again may have gained or lost its problem.
    for (const QAbstractItemModel* modelo : {static_cast<QAbstractItemModel*>(&m_filtro),
                                             static_cast<QAbstractItemModel*>(&m_modelo)}) {
        for (auto sinal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(modelo, sinal, this, &JanelaQuadro::atualizarContagem);
        connect(modelo, &QAbstractItemModel::modelReset, this, &JanelaQuadro::atualizarContagem);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &JanelaQuadro::atualizarContagem);
    }
    connect(&m_modelo, &QAbstractItemModel::dataChanged, this, &JanelaQuadro::atualizarContagem);

    // The reason of a file with a problem is read whole in its column: the
    // rows that came or changed are measured, not all of them each time.
    const auto alargar = [this](int primeira, int ultima) {
        for (int r = primeira; r <= ultima; ++r) {
            const Trabalho& t = m_modelo.trabalho(r);
            if (t.temProblema() || t.bytesAMais() > 0)
                m_tabela->widenToFit(ModeloTrabalhos::Problema,
                                     ModeloTrabalhos::texto(t, ModeloTrabalhos::Problema), true);
            if (t.bytesAMais() > 0)
                m_tabela->widenToFit(ModeloTrabalhos::Arquivo,
                                     MotivoPelaLinha::comBytesAMais(t.arquivo(), t.bytesAMais()));
        }
    };
    connect(&m_modelo, &QAbstractItemModel::rowsInserted, this,
            [alargar](const QModelIndex&, int primeira, int ultima) { alargar(primeira, ultima); });
    connect(
        &m_modelo, &QAbstractItemModel::dataChanged, this,
        [alargar](const QModelIndex& de, const QModelIndex& ate) { alargar(de.row(), ate.row()); });

    restaurarAjustes();
    atualizarContagem();

    // Past midnight the coming jobs and the marks of today and this week move on.
    m_relogio.setInterval(60 * 1000);
    connect(&m_relogio, &QTimer::timeout, this,
            [this] { m_filtro.definirHoje(QDate::currentDate()); });
    m_relogio.start();
}

JanelaQuadro::~JanelaQuadro()
{
    guardarAjustes();
}

void JanelaQuadro::montarComandos()
{
    QAction* abrirPasta =
        comando(this, QStringLiteral("&Abrir pasta…"), {QKeySequence(QStringLiteral("Ctrl+O"))});
    bindCommand(abrirPasta, &QAction::triggered, this, &JanelaQuadro::escolherPasta);
    QAction* recarregar = comando(this, QStringLiteral("&Recarregar"), {QKeySequence(Qt::Key_F5)});
    bindCommand(recarregar, &QAction::triggered, this, &JanelaQuadro::recarregar);
    QAction* exportar =
        comando(this, QStringLiteral("&Exportar CSV…"), {QKeySequence(QStringLiteral("Ctrl+E"))});
    bindCommand(exportar, &QAction::triggered, this, &JanelaQuadro::exportarVisiveis);
    QAction* exportarTodos = comando(this, QStringLiteral("Exportar &todos os campos…"),
                                     {QKeySequence(QStringLiteral("Ctrl+Shift+E"))});
    bindCommand(exportarTodos, &QAction::triggered, this, &JanelaQuadro::exportarTodosOsCampos);
    QAction* imprimir =
        comando(this, QStringLiteral("&Imprimir…"), {QKeySequence(QStringLiteral("Ctrl+P"))});
    bindCommand(imprimir, &QAction::triggered, this, &JanelaQuadro::imprimir);
    QAction* sair =
        comando(this, QStringLiteral("Sai&r"), {QKeySequence(QStringLiteral("Ctrl+Q"))});
    bindCommand(sair, &QAction::triggered, this, &JanelaQuadro::sair);

    QAction* abrirTrabalho = comando(this, QStringLiteral("Abrir no &Tipolux"),
                                     {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    bindCommand(abrirTrabalho, &QAction::triggered, this, &JanelaQuadro::abrirAtual);
    // Enter is the key of the table and of the search box, taken by them
    // (see eventFilter), not a shortcut of the window: a shortcut is matched
    // before a screen reader sees the key, and keypad Enter is Orca's "where
    // am I". The menus still show the key; there the shortcut never fires,
    // as an open menu takes Enter for its own item.
    removeAction(abrirTrabalho);
    abrirTrabalho->setShortcutContext(Qt::WidgetShortcut);
    QAction* copiar = comando(this, QStringLiteral("&Copiar"), {QKeySequence(QKeySequence::Copy)});
    bindCommand(copiar, &QAction::triggered, this, &JanelaQuadro::copiar);
    QAction* abrirAPasta = comando(this, QStringLiteral("Abrir a &pasta"),
                                   {QKeySequence(QStringLiteral("Ctrl+Shift+O"))});
    bindCommand(abrirAPasta, &QAction::triggered, this, &JanelaQuadro::abrirPastaDoAtual);

    auto* procurar = new QAction(QStringLiteral("&Procurar"), this);
    procurar->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    bindCommand(procurar, &QAction::triggered, this, &JanelaQuadro::procurar);
    auto* limpar = new QAction(QStringLiteral("&Limpar a busca"), this);
    limpar->setShortcut(QKeySequence(Qt::Key_Escape));
    bindCommand(limpar, &QAction::triggered, this, &JanelaQuadro::limparBusca);
    addActions({procurar, limpar});
    QAction* legenda =
        comando(this, QStringLiteral("&Legenda das cores"), {QKeySequence(Qt::Key_F1)});
    bindCommand(legenda, &QAction::triggered, this, &JanelaQuadro::mostrarLegenda);

    // The commands the search box must leave to the window, though a line
    // edit would take some of their keys for itself (Ctrl+E: end of line).
    m_comandosDaBusca = {recarregar, exportar,    exportarTodos, imprimir,
                         abrirPasta, abrirAPasta, sair};

    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addActions({abrirPasta, recarregar});
    arquivo->addSeparator();
    arquivo->addActions({exportar, exportarTodos, imprimir});
    arquivo->addSeparator();
    arquivo->addAction(sair);
    QMenu* editar = menuBar()->addMenu(QStringLiteral("&Editar"));
    editar->addActions({copiar, procurar, limpar});
    QMenu* trabalho = menuBar()->addMenu(QStringLiteral("&Trabalho"));
    trabalho->addActions({abrirTrabalho, abrirAPasta});
    m_menuDeColunas = menuBar()->addMenu(QStringLiteral("E&xibir"));
    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("A&juda"));
    ajuda->addAction(legenda);

    m_menuDaLinha = new QMenu(this);
    m_menuDaLinha->addActions({abrirTrabalho, copiar, abrirAPasta});

    QToolBar* barra = addToolBar(QStringLiteral("Quadro"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addActions({abrirPasta, recarregar, exportar, imprimir});
    barra->addSeparator();
    barra->addWidget(m_busca);
    // The switches on a line of their own, so that a narrow window still
    // shows every one of them.
    addToolBarBreak();
    QToolBar* chaves = addToolBar(QStringLiteral("Filtros"));
    chaves->setMovable(false);
    chaves->addWidget(m_subpastas);
    chaves->addWidget(m_proximos);
    chaves->addWidget(m_problemas);
    // The arrow a tool bar shows when the window is too narrow for it.
    for (QToolBar* b : {barra, chaves}) {
        for (auto* mais : b->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            mais->setAccessibleName(QStringLiteral("Mais controles"));
    }
}

void JanelaQuadro::montarMenuDeColunas()
{
    QMenu* campos = nullptr;
    for (int c = 0; c < ModeloTrabalhos::NumeroDeColunas; ++c) {
        if (c == ModeloTrabalhos::PrimeiroCampo)
            campos = m_menuDeColunas->addMenu(QStringLiteral("&Campos do registro"));
        QMenu* menu = campos ? campos : m_menuDeColunas;
        QAction* coluna = menu->addAction(m_modelo.headerData(c, Qt::Horizontal).toString());
        coluna->setCheckable(true);
        coluna->setData(c);
        connect(coluna, &QAction::toggled, this, [this, c](bool mostrar) {
            // The last column shown stays: a table without columns has no rows to work in.
            if (!mostrar && m_tabela->columns().shownCount() <= 1)
                return;
            m_tabela->columns().setShown(c, mostrar);
            marcarOrdem();
        });
    }
    // The marks follow the columns, however they were changed.
    connect(m_menuDeColunas, &QMenu::aboutToShow, this, [this] {
        for (QAction* coluna : m_menuDeColunas->findChildren<QAction*>()) {
            if (coluna->isCheckable()) {
                const QSignalBlocker quieto(coluna);
                coluna->setChecked(m_tabela->columns().isShown(coluna->data().toInt()));
            }
        }
    });
}

void JanelaQuadro::montarBarraDeStatus()
{
    exposeStatusBar();
    m_anuncio.setSingleShot(true);
    m_anuncio.setInterval(600);
    connect(&m_anuncio, &QTimer::timeout, this, &JanelaQuadro::anunciarContagem);
    m_progresso->setTextVisible(false);
    m_progresso->setMaximumWidth(160);
    m_progresso->hide();
    m_lendo->hide();
    m_comProblema->hide();
    // The labels are read by what they show; the bar shows no text of its own.
    m_progresso->setAccessibleName(QStringLiteral("Leitura da pasta"));
    statusBar()->addPermanentWidget(m_lendo);
    statusBar()->addPermanentWidget(m_progresso);
    statusBar()->addPermanentWidget(m_comProblema);
    statusBar()->addPermanentWidget(m_contagem);
}

void JanelaQuadro::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The board opens ready for a name to be typed.
    if (!event->spontaneous() && !m_busca->hasFocus() && !m_tabela->hasFocus())
        m_busca->setFocus(Qt::ActiveWindowFocusReason);
}

void JanelaQuadro::sair()
{
    close();
}

void JanelaQuadro::avisar(const QString& texto)
{
    // Not modal for the whole program: the board keeps following the folder.
    MessageBox::open(this, titulo(), texto);
}

void JanelaQuadro::dizer(const QString& texto)
{
    statusBar()->showMessage(texto, 8000);
}
