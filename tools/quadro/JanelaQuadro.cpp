#include "tools/quadro/JanelaQuadro.h"

#include "platform/runtime/NativeNames.h"
#include "platform/widgets/printing/TPrintDialog.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "platform/widgets/shell/MessageBox.h"
#include "tools/common/VisibleText.h"
#include "tools/quadro/CsvExport.h"
#include "tools/quadro/DesktopFolder.h"
#include "tools/quadro/ListPrinting.h"
#include "tools/quadro/MotivoPelaLinha.h"
#include "tools/quadro/OpenInTipolux.h"
#include "tools/quadro/TabelaTrabalhos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kTitulo = QStringLiteral("Tipolux - Quadro de Trabalhos");
const QString kPlanilha = QStringLiteral("CSV para planilha (ponto e vírgula) (*.csv)");
const QString kVirgulas = QStringLiteral("CSV separado por vírgulas (*.csv)");

QString arquivosComProblema(int quantos)
{
    return quantos == 1 ? QStringLiteral("1 arquivo com problema")
                        : QStringLiteral("%1 arquivos com problema").arg(quantos);
}

} // namespace

JanelaQuadro::JanelaQuadro(QWidget* parent)
    : QMainWindow(parent), m_filtro(&m_modelo), m_watcher(&m_modelo),
      m_tabela(new TabelaTrabalhos(&m_filtro, this)), m_busca(new QLineEdit(this)),
      m_subpastas(new QCheckBox(QStringLiteral("Incluir &subpastas"), this)),
      m_proximos(new QCheckBox(QStringLiteral("Só os &próximos trabalhos"), this)),
      m_problemas(new QCheckBox(QStringLiteral("Só os com pro&blema"), this)),
      m_lendo(new QLabel(this)), m_comProblema(new QLabel(this)), m_contagem(new QLabel(this)),
      m_progresso(new QProgressBar(this))
{
    setWindowTitle(kTitulo);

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
    connect(m_subpastas, &QCheckBox::toggled, this, &JanelaQuadro::recarregar);
    connect(m_proximos, &QCheckBox::toggled, this, &JanelaQuadro::alternarProximos);
    connect(m_problemas, &QCheckBox::toggled, &m_filtro, &FiltroTrabalhos::definirSoProblemas);

    connect(&m_loader, &FolderLoader::batch, &m_modelo, &ModeloTrabalhos::append);
    connect(&m_loader, &FolderLoader::changes, &m_modelo, &ModeloTrabalhos::apply);
    // While a folder is read, its rows are put in order once a second, not
    // each as it comes: a sorted view places each run of new rows among its
    // own in a pass over all the rows after it, and at tens of thousands of
    // rows those passes cost more than the reading.
    m_ordenarNaLeitura.setInterval(1000);
    connect(&m_ordenarNaLeitura, &QTimer::timeout, this, [this] {
        if (m_filtro.sortColumn() >= 0)
            m_filtro.sort(m_filtro.sortColumn(), m_filtro.sortOrder());
    });
    connect(&m_loader, &FolderLoader::progress, this, [this](int lidos, int total) {
        if (lidos == 0) {
            m_modelo.reserve(total);
            m_filtro.setDynamicSortFilter(false);
            m_ordenarNaLeitura.start();
        }
        m_progresso->setRange(0, total);
        m_progresso->setValue(lidos);
        m_lendo->setText((m_loader.checking() ? QStringLiteral("Conferindo %1 de %2 arquivos")
                                              : QStringLiteral("Lendo %1 de %2 arquivos"))
                             .arg(lidos)
                             .arg(total));
    });
    connect(&m_loader, &FolderLoader::finished, this, [this](const QStringList& falhas) {
        m_ordenarNaLeitura.stop();
        m_filtro.setDynamicSortFilter(true);
        m_progresso->hide();
        m_lendo->hide();
        m_watcher.follow(m_pasta, m_subpastas->isChecked(), m_loader.takeWatch());
        // The folder itself that could not be read (a name mistyped, a
        // share not mounted) is the empty table's one message.
        const QString daPasta = visibleName(m_pasta) + QStringLiteral(": ");
        if (m_modelo.rowCount() == 0 && !falhas.isEmpty() && falhas.first().startsWith(daPasta))
            m_falhaDaPasta =
                QStringLiteral("Não foi possível abrir a pasta %1: %2. Ctrl+O escolhe outra pasta.")
                    .arg(NativeNames::readable(m_pasta), falhas.first().mid(daPasta.size()));
        else if (!falhas.isEmpty())
            dizer(
                QStringLiteral("Não foi possível ler: %1").arg(falhas.join(QStringLiteral("; "))));
        atualizarContagem();
    });

    // The folder gone, unreadable or looked at without inotify: said until it is over.
    connect(&m_watcher, &FolderWatcher::situationChanged, this, [this](const QString& texto) {
        m_situacao = texto;
        // A folder that is back is no longer one that could not be opened.
        if (texto.isEmpty())
            m_falhaDaPasta.clear();
        atualizarContagem();
    });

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

QAction* JanelaQuadro::comando(const QString& texto, const QList<QKeySequence>& teclas,
                               void (JanelaQuadro::*metodo)())
{
    auto* acao = new QAction(texto, this);
    acao->setShortcuts(teclas);
    if (!teclas.isEmpty())
        acao->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString(texto).remove(u'&').remove(u'…'),
                                          teclas.first().toString(QKeySequence::NativeText)));
    connect(acao, &QAction::triggered, this, metodo);
    addAction(acao);
    return acao;
}

void JanelaQuadro::montarComandos()
{
    QAction* abrirPasta =
        comando(QStringLiteral("&Abrir pasta…"), {QKeySequence(QStringLiteral("Ctrl+O"))},
                &JanelaQuadro::escolherPasta);
    QAction* recarregar = comando(QStringLiteral("&Recarregar"), {QKeySequence(Qt::Key_F5)},
                                  &JanelaQuadro::recarregar);
    QAction* exportar =
        comando(QStringLiteral("&Exportar CSV…"), {QKeySequence(QStringLiteral("Ctrl+E"))},
                &JanelaQuadro::exportarVisiveis);
    QAction* exportarTodos = comando(QStringLiteral("Exportar &todos os campos…"),
                                     {QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
                                     &JanelaQuadro::exportarTodosOsCampos);
    QAction* imprimir = comando(QStringLiteral("&Imprimir…"),
                                {QKeySequence(QStringLiteral("Ctrl+P"))}, &JanelaQuadro::imprimir);
    QAction* sair = comando(QStringLiteral("Sai&r"), {QKeySequence(QStringLiteral("Ctrl+Q"))},
                            &JanelaQuadro::sair);

    QAction* abrirTrabalho = comando(QStringLiteral("Abrir no &Tipolux"),
                                     {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                                     &JanelaQuadro::abrirAtual);
    // Enter is the key of the table and of the search box, taken by them
    // (see eventFilter), not a shortcut of the window: a shortcut is matched
    // before a screen reader sees the key, and keypad Enter is Orca's "where
    // am I". The menus still show the key; there the shortcut never fires,
    // as an open menu takes Enter for its own item.
    removeAction(abrirTrabalho);
    abrirTrabalho->setShortcutContext(Qt::WidgetShortcut);
    QAction* copiar = comando(QStringLiteral("&Copiar"), {QKeySequence(QKeySequence::Copy)},
                              &JanelaQuadro::copiar);
    QAction* abrirAPasta =
        comando(QStringLiteral("Abrir a &pasta"), {QKeySequence(QStringLiteral("Ctrl+Shift+O"))},
                &JanelaQuadro::abrirPastaDoAtual);

    auto* procurar = new QAction(QStringLiteral("&Procurar"), this);
    procurar->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    connect(procurar, &QAction::triggered, this, [this] {
        m_busca->setFocus(Qt::ShortcutFocusReason);
        m_busca->selectAll();
    });
    auto* limpar = new QAction(QStringLiteral("&Limpar a busca"), this);
    limpar->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(limpar, &QAction::triggered, m_busca, &QLineEdit::clear);
    addActions({procurar, limpar});
    QAction* legenda = comando(QStringLiteral("&Legenda das cores"), {QKeySequence(Qt::Key_F1)},
                               &JanelaQuadro::mostrarLegenda);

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

bool JanelaQuadro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_busca && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence tecla(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* acao : m_comandosDaBusca) {
            if (acao->shortcuts().contains(tecla)) {
                event->ignore();
                return true;
            }
        }
    }
    // The arrows in the search box move through the rows it leaves, and
    // Enter opens the current one.
    if (watched == m_busca && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            abrirAtual();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(m_tabela, event);
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void JanelaQuadro::sair()
{
    close();
}

void JanelaQuadro::abrirPasta(const QString& pasta)
{
    m_pasta = pasta;
    // Written only when it changes, as below: each write saves the whole
    // file, synced, while the program starts.
    QSettings ajustes = configuracao();
    if (ajustes.value(QStringLiteral("pasta")).toByteArray() != NativeNames::encode(pasta))
        ajustes.setValue(QStringLiteral("pasta"), NativeNames::encode(pasta));
    setWindowTitle(QStringLiteral("%1 - %2").arg(kTitulo, NativeNames::readable(pasta)));
    recarregar();
}

void JanelaQuadro::recarregar()
{
    if (m_pasta.isEmpty())
        return;
    QSettings ajustes = configuracao();
    if (!ajustes.contains(QStringLiteral("subpastas")) ||
        ajustes.value(QStringLiteral("subpastas")).toBool() != m_subpastas->isChecked())
        ajustes.setValue(QStringLiteral("subpastas"), m_subpastas->isChecked());
    m_watcher.stop();
    m_falhaDaPasta.clear();
    m_linhaEscolhida = false;
    m_modelo.clear();
    m_progresso->setRange(0, 0);
    m_progresso->show();
    m_lendo->setText(QStringLiteral("Lendo a pasta…"));
    m_lendo->show();
    m_loader.load(m_pasta, m_subpastas->isChecked());
}

void JanelaQuadro::escolherPasta()
{
    const std::optional<QString> escolhida =
        FileChooser::folder(this, QStringLiteral("Escolher a pasta dos arquivos de clientes"),
                            m_pasta.isEmpty() ? QDir::homePath() : m_pasta);
    if (escolhida)
        abrirPasta(*escolhida);
}

void JanelaQuadro::abrirTrabalho(const QModelIndex& visivel)
{
    if (!visivel.isValid())
        return;
    const QString falha = openInTipolux(m_filtro.trabalho(m_tabela->toFilter(visivel)).caminho());
    if (!falha.isEmpty())
        avisar(falha);
}

void JanelaQuadro::abrirAtual()
{
    const QModelIndex atual = m_tabela->currentIndex();
    abrirTrabalho(atual.isValid() ? atual : m_tabela->columns().index(0, 0));
}

void JanelaQuadro::abrirPastaDoAtual()
{
    const QModelIndex atual = m_tabela->currentIndex();
    if (!atual.isValid())
        return;
    const QUrl pasta =
        DesktopFolder::folderOf(m_filtro.trabalho(m_tabela->toFilter(atual)).caminho());
    if (!DesktopFolder::open(pasta))
        avisar(QStringLiteral("Não foi possível mostrar a pasta %1 no gerenciador de arquivos.")
                   .arg(NativeNames::readable(NativeNames::decode(
                       QUrl::fromPercentEncoding(pasta.path(QUrl::FullyEncoded).toLatin1())
                           .toUtf8()))));
}

void JanelaQuadro::copiar()
{
    if (m_filtro.rowCount() == 0)
        return;
    QApplication::clipboard()->setText(m_tabela->selectionAsText());
}

void JanelaQuadro::alternarProximos(bool ligado)
{
    m_filtro.definirSoProximos(ligado);
    if (!ligado)
        return;
    // Soonest first: today's jobs at the top, in sight.
    ordenar(ModeloTrabalhos::Data, Qt::AscendingOrder);
    m_tabela->scrollToTop();
    m_linhaEscolhida = false;
    if (m_filtro.rowCount() > 0)
        m_tabela->setCurrentIndex(m_tabela->cell(0, ModeloTrabalhos::Cliente));
}

void JanelaQuadro::exportarVisiveis()
{
    exportarPlanilha(false);
}

void JanelaQuadro::exportarTodosOsCampos()
{
    exportarPlanilha(true);
}

void JanelaQuadro::exportarPlanilha(bool todosOsCampos)
{
    const std::optional<FileChooser::Answer> escolhido = FileChooser::saveFile(
        this,
        todosOsCampos ? QStringLiteral("Exportar todos os campos dos trabalhos visíveis")
                      : QStringLiteral("Exportar os trabalhos visíveis"),
        QDir(m_pasta.isEmpty() ? QDir::homePath() : m_pasta)
            .filePath(todosOsCampos ? QStringLiteral("trabalhos-campos.csv")
                                    : QStringLiteral("trabalhos.csv")),
        {kPlanilha, kVirgulas},
        QLocale().language() == QLocale::Portuguese ? kPlanilha : kVirgulas);
    if (!escolhido)
        return;
    const CsvFormat formato =
        escolhido->filter == kVirgulas ? CsvFormat::commas() : CsvFormat::spreadsheet();
    int deFora = 0;
    const QString falha =
        todosOsCampos ? exportAllFields(m_filtro, escolhido->path, formato, deFora)
                      : exportCsv(m_filtro, m_tabela->visibleColumns(), escolhido->path, formato);
    if (!falha.isEmpty()) {
        avisar(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                   .arg(escolhido->path, falha));
        return;
    }
    QString feito = QStringLiteral("%1 trabalhos exportados para %2")
                        .arg(m_filtro.rowCount() - deFora)
                        .arg(escolhido->path);
    if (deFora > 0)
        feito += QStringLiteral("; %1 %2 de fora")
                     .arg(arquivosComProblema(deFora),
                          deFora == 1 ? QStringLiteral("ficou") : QStringLiteral("ficaram"));
    dizer(feito);
}

void JanelaQuadro::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(kTitulo);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir o quadro"));
    if (!TPrintDialog::confirm(dialogo))
        return;
    const QString titulo = QStringLiteral("Quadro de Trabalhos - %1 - %2")
                               .arg(NativeNames::readable(m_pasta),
                                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // A file with a problem, or longer than a record, is printed with its
    // reason, also when the column is hidden on the screen.
    QList<int> colunas = m_tabela->visibleColumns();
    bool algumProblema = false;
    for (int r = 0; r < m_filtro.rowCount() && !algumProblema; ++r)
        algumProblema = !m_filtro.index(r, ModeloTrabalhos::Problema).data().toString().isEmpty();
    if (algumProblema && !colunas.contains(ModeloTrabalhos::Problema))
        colunas.append(ModeloTrabalhos::Problema);
    if (!printList(impressora, m_filtro, colunas, titulo))
        avisar(QStringLiteral("Não foi possível imprimir: a impressora não começou a página."));
}

void JanelaQuadro::mostrarLegenda()
{
    using Marca = ModeloTrabalhos::Marca;
    const auto linha = [](Marca marca, const QString& texto) {
        return QStringLiteral("<tr><td style=\"background-color:%1; color:#202020\">"
                              "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td>&nbsp;%2</td></tr>")
            .arg(ModeloTrabalhos::fundoDaMarca(marca).name(), texto);
    };
    MessageBox::open(
        this, QStringLiteral("Legenda das cores"),
        QStringLiteral("<table cellspacing=\"4\">%1%2%3</table>"
                       "<p>Trabalhos de hoje e da semana aparecem em negrito. Uma busca "
                       "com “Só os próximos trabalhos” também acha os trabalhos "
                       "passados: eles vêm depois dos próximos, em cinza e inclinados. Na "
                       "lista impressa, a coluna Aviso diz HOJE, SEMANA, PASSADO ou "
                       "PROBLEMA.</p>")
            .arg(
                linha(Marca::Hoje, QStringLiteral("Amarelo: trabalho de hoje")),
                linha(Marca::Semana, QStringLiteral("Azul-claro: trabalho dos próximos seis dias")),
                linha(Marca::Problema,
                      QStringLiteral("Rosa: arquivo vazio, danificado ou ilegível; o motivo "
                                     "aparece na linha e na coluna Problema"))),
        Qt::RichText);
}

void JanelaQuadro::atualizarContagem()
{
    QString contagem =
        QStringLiteral("%1 de %2 arquivos").arg(m_filtro.rowCount()).arg(m_modelo.rowCount());
    if (const int passados = m_filtro.achadosNoPassado(); passados > 0)
        contagem += passados == 1
                        ? QStringLiteral(" (1 já passado, achado pela busca)")
                        : QStringLiteral(" (%1 já passados, achados pela busca)").arg(passados);
    m_contagem->setText(contagem);
    if (m_contagem->text() != m_busca->accessibleDescription())
        m_anuncio.start();
    // Kept by the model as rows come and go: this runs on every change.
    const int problemas = m_modelo.comProblema();
    m_comProblema->setText(arquivosComProblema(problemas));
    m_comProblema->setVisible(problemas > 0);

    if (m_filtro.rowCount() > 0)
        m_tabela->setNotice({});
    else if (m_modelo.rowCount() == 0)
        m_tabela->setNotice(m_loader.loading() || m_pasta.isEmpty() ? QString()
                            : !m_falhaDaPasta.isEmpty()             ? m_falhaDaPasta
                            : !m_situacao.isEmpty()
                                ? m_situacao
                                : QStringLiteral("Nenhum arquivo de cliente nesta pasta."));
    else if (m_filtro.buscando())
        m_tabela->setNotice(avisoDaBusca());
    else if (m_filtro.soProblemas())
        m_tabela->setNotice(QStringLiteral("Nenhum arquivo com problema."));
    else // every job is past, and the switch hides them
        m_tabela->setNotice(
            m_modelo.rowCount() == 1
                ? QStringLiteral("Nenhum trabalho de hoje em diante. 1 trabalho já passou: "
                                 "desligue “Só os próximos trabalhos” (Alt+P) para vê-lo.")
                : QStringLiteral("Nenhum trabalho de hoje em diante. %1 trabalhos já passaram: "
                                 "desligue “Só os próximos trabalhos” (Alt+P) para vê-los.")
                      .arg(m_modelo.rowCount()));
    manterPrimeiraLinha();
    mostrarSituacao();
}

QString JanelaQuadro::avisoDaBusca() const
{
    const QString procurado = m_busca->text().trimmed();
    // Only the problems switch can hide a job the search finds: the
    // coming-jobs switch shows the past ones below the others.
    const int semProblema = m_filtro.achadosEmTudo();
    if (semProblema == 0)
        return QStringLiteral("Nenhum trabalho tem tudo o que foi procurado: “%1”.").arg(procurado);
    return (semProblema == 1 ? QStringLiteral("Nenhum arquivo com problema tem “%1”; 1 trabalho "
                                              "sem problema tem: desligue “Só os com problema” "
                                              "(Alt+B) para vê-lo.")
                             : QStringLiteral("Nenhum arquivo com problema tem “%1”; %2 trabalhos "
                                              "sem problema têm: desligue “Só os com problema” "
                                              "(Alt+B) para vê-los."))
        .arg(procurado)
        .arg(semProblema);
}

void JanelaQuadro::mostrarSituacao()
{
    // Said once: over the empty table when it is why the table is empty,
    // in the status bar while there are rows.
    const QString naBarra = m_modelo.rowCount() > 0 ? m_situacao : QString();
    if (naBarra == m_situacaoNaBarra)
        return;
    if (!naBarra.isEmpty())
        statusBar()->showMessage(naBarra);
    else if (statusBar()->currentMessage() == m_situacaoNaBarra)
        statusBar()->clearMessage();
    m_situacaoNaBarra = naBarra;
}

void JanelaQuadro::manterPrimeiraLinha()
{
    // Until the person chooses a row, the top row is the current one: the
    // one Enter opens. A new search or folder starts from the top again.
    if (m_filtro.rowCount() == 0 || (m_linhaEscolhida && m_tabela->currentIndex().isValid()))
        return;
    const QModelIndex primeira = m_tabela->cell(0, ModeloTrabalhos::Cliente);
    if (m_tabela->currentIndex().row() != 0 || !m_tabela->currentIndex().isValid())
        m_tabela->setCurrentIndex(primeira);
}

void JanelaQuadro::avisar(const QString& texto)
{
    // Not modal for the whole program: the board keeps following the folder.
    MessageBox::open(this, kTitulo, texto);
}

void JanelaQuadro::dizer(const QString& texto)
{
    statusBar()->showMessage(texto, 8000);
}
