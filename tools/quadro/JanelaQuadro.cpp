#include "tools/quadro/JanelaQuadro.h"

#include "platform/runtime/NativeNames.h"
#include "tools/quadro/BoardDialogs.h"
#include "tools/quadro/CsvExport.h"
#include "tools/quadro/ListPrinting.h"
#include "tools/quadro/OpenInTipolux.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

namespace {

const QString kTitulo = QStringLiteral("Tipolux - Quadro de Trabalhos");

QSettings configuracao()
{
    return QSettings(QStringLiteral("Tipolux"), QStringLiteral("tipolux-quadro"));
}

} // namespace

JanelaQuadro::JanelaQuadro(QWidget* parent)
    : QMainWindow(parent), m_filtro(&m_modelo), m_watcher(&m_modelo),
      m_tabela(new QTableView(this)), m_busca(new QLineEdit(this)),
      m_subpastas(new QCheckBox(QStringLiteral("Incluir &subpastas"), this)),
      m_proximos(new QCheckBox(QStringLiteral("Só os &próximos trabalhos"), this)),
      m_nomeDaPasta(new QLabel(this)), m_contagem(new QLabel(this)),
      m_progresso(new QProgressBar(this))
{
    setWindowTitle(kTitulo);
    resize(1100, 650);

    m_tabela->setModel(&m_filtro);
    m_tabela->setSortingEnabled(true);
    m_tabela->sortByColumn(ModeloTrabalhos::Data, Qt::AscendingOrder);
    m_tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->setWordWrap(false);
    m_tabela->verticalHeader()->hide();
    m_tabela->verticalHeader()->setDefaultSectionSize(m_tabela->fontMetrics().height() + 6);
    m_tabela->horizontalHeader()->setStretchLastSection(true);
    const int larguras[] = {90, 70, 240, 180, 150, 180};
    for (int c = 0; c < int(std::size(larguras)); ++c)
        m_tabela->setColumnWidth(c, larguras[c]);
    setCentralWidget(m_tabela);

    m_busca->setPlaceholderText(QStringLiteral("Procurar em todos os campos (Ctrl+F)"));
    m_busca->setClearButtonEnabled(true);
    m_busca->setAccessibleName(QStringLiteral("Procurar"));
    m_subpastas->setChecked(configuracao().value(QStringLiteral("subpastas"), false).toBool());
    montarBarra();

    m_progresso->setMaximumWidth(240);
    m_progresso->setFormat(QStringLiteral("Lendo %v de %m arquivos"));
    m_progresso->hide();
    statusBar()->addWidget(m_nomeDaPasta, 1);
    statusBar()->addPermanentWidget(m_progresso);
    statusBar()->addPermanentWidget(m_contagem);

    connect(m_busca, &QLineEdit::textChanged, &m_filtro, &FiltroTrabalhos::definirBusca);
    connect(m_busca, &QLineEdit::returnPressed, this, &JanelaQuadro::abrirDaBusca);
    connect(m_tabela, &QTableView::activated, this, &JanelaQuadro::abrirTrabalho);
    connect(m_subpastas, &QCheckBox::toggled, this, &JanelaQuadro::recarregar);
    connect(m_proximos, &QCheckBox::toggled, this, &JanelaQuadro::alternarProximos);

    connect(&m_loader, &FolderLoader::batch, &m_modelo, &ModeloTrabalhos::acrescentar);
    connect(&m_loader, &FolderLoader::progress, this, [this](int lidos, int total) {
        if (lidos == 0)
            m_modelo.reservar(total);
        m_progresso->setRange(0, total);
        m_progresso->setValue(lidos);
    });
    connect(&m_loader, &FolderLoader::finished, this, [this](const QStringList& falhas) {
        m_progresso->hide();
        m_watcher.follow(m_pasta, m_subpastas->isChecked());
        if (!falhas.isEmpty())
            statusBar()->showMessage(
                QStringLiteral("Não foi possível ler: %1").arg(falhas.join(QStringLiteral("; "))));
    });

    connect(&m_watcher, &FolderWatcher::situationChanged, this, [this](const QString& texto) {
        if (texto.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(texto);
    });

    // Both models: the filter takes a row out while the model still holds
    // it, and a row the filter hides changes only the model's count.
    for (const QAbstractItemModel* modelo : {static_cast<QAbstractItemModel*>(&m_filtro),
                                             static_cast<QAbstractItemModel*>(&m_modelo)}) {
        for (auto sinal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(modelo, sinal, this, &JanelaQuadro::atualizarContagem);
        connect(modelo, &QAbstractItemModel::modelReset, this, &JanelaQuadro::atualizarContagem);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &JanelaQuadro::atualizarContagem);
    }
    atualizarContagem();

    // Past midnight the coming jobs and the marks of today and this week move on.
    m_relogio.setInterval(60 * 1000);
    connect(&m_relogio, &QTimer::timeout, this,
            [this] { m_filtro.definirHoje(QDate::currentDate()); });
    m_relogio.start();
}

void JanelaQuadro::montarBarra()
{
    QToolBar* barra = addToolBar(QStringLiteral("Quadro"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto acao = [&](const QString& texto, const QKeySequence& tecla, auto metodo) {
        QAction* a = barra->addAction(texto);
        a->setShortcut(tecla);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(texto.chopped(texto.endsWith(u'…') ? 1 : 0),
                                                    tecla.toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, metodo);
        return a;
    };
    acao(QStringLiteral("Abrir pasta…"), QKeySequence(QStringLiteral("Ctrl+O")),
         &JanelaQuadro::escolherPasta);
    acao(QStringLiteral("Recarregar"), QKeySequence(Qt::Key_F5), &JanelaQuadro::recarregar);
    acao(QStringLiteral("Exportar CSV…"), QKeySequence(QStringLiteral("Ctrl+E")),
         &JanelaQuadro::exportar);
    acao(QStringLiteral("Imprimir…"), QKeySequence(QStringLiteral("Ctrl+P")),
         &JanelaQuadro::imprimir);
    barra->addSeparator();
    barra->addWidget(m_busca);
    barra->addWidget(m_subpastas);
    barra->addWidget(m_proximos);

    auto* procurar = new QAction(this);
    procurar->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    connect(procurar, &QAction::triggered, this, [this] {
        m_busca->setFocus(Qt::ShortcutFocusReason);
        m_busca->selectAll();
    });
    auto* limpar = new QAction(this);
    limpar->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(limpar, &QAction::triggered, m_busca, &QLineEdit::clear);
    auto* sair = new QAction(this);
    sair->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(sair, &QAction::triggered, this, &QWidget::close);
    addActions({procurar, limpar, sair});
}

void JanelaQuadro::abrirPasta(const QString& pasta)
{
    m_pasta = pasta;
    QSettings ajustes = configuracao();
    ajustes.setValue(QStringLiteral("pasta"), NativeNames::encode(pasta));
    recarregar();
}

void JanelaQuadro::recarregar()
{
    if (m_pasta.isEmpty())
        return;
    configuracao().setValue(QStringLiteral("subpastas"), m_subpastas->isChecked());
    m_watcher.stop();
    m_modelo.limpar();
    m_nomeDaPasta->setText(QStringLiteral("Pasta: %1").arg(NativeNames::readable(m_pasta)));
    m_progresso->setRange(0, 0);
    m_progresso->show();
    m_loader.load(m_pasta, m_subpastas->isChecked());
}

void JanelaQuadro::escolherPasta()
{
    const QString escolhida = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Escolher a pasta dos arquivos de clientes"),
        m_pasta.isEmpty() ? QDir::homePath() : m_pasta);
    if (!escolhida.isEmpty())
        abrirPasta(escolhida);
}

void JanelaQuadro::abrirTrabalho(const QModelIndex& visivel)
{
    if (!visivel.isValid())
        return;
    const QString falha = openInTipolux(m_filtro.trabalho(visivel).caminho());
    if (!falha.isEmpty())
        avisar(falha);
}

void JanelaQuadro::abrirDaBusca()
{
    const QModelIndex atual = m_tabela->currentIndex();
    abrirTrabalho(atual.isValid() ? atual : m_filtro.index(0, 0));
}

void JanelaQuadro::alternarProximos(bool ligado)
{
    m_filtro.definirSoProximos(ligado);
    if (ligado)
        m_tabela->sortByColumn(ModeloTrabalhos::Data, Qt::AscendingOrder);
}

void JanelaQuadro::exportar()
{
    const std::optional<QString> escolhido =
        BoardDialogs::askSaveFile(this, QStringLiteral("Exportar os trabalhos visíveis"),
                                  QDir(m_pasta.isEmpty() ? QDir::homePath() : m_pasta)
                                      .filePath(QStringLiteral("trabalhos.csv")),
                                  QStringLiteral("Planilha CSV (*.csv)"));
    if (!escolhido)
        return;
    const QString& arquivo = *escolhido;
    const QString falha = exportCsv(m_filtro, arquivo);
    if (!falha.isEmpty())
        avisar(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(arquivo, falha));
    else
        statusBar()->showMessage(
            QStringLiteral("%1 trabalhos exportados para %2").arg(m_filtro.rowCount()).arg(arquivo),
            5000);
}

void JanelaQuadro::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(kTitulo);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir o quadro"));
    if (!BoardDialogs::confirmPrint(dialogo))
        return;
    const QString titulo = QStringLiteral("Quadro de Trabalhos - %1 - %2")
                               .arg(NativeNames::readable(m_pasta),
                                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (!printList(impressora, m_filtro, titulo))
        avisar(QStringLiteral("Não foi possível imprimir: a impressora não começou a página."));
}

void JanelaQuadro::atualizarContagem()
{
    m_contagem->setText(
        QStringLiteral("%1 de %2 arquivos").arg(m_filtro.rowCount()).arg(m_modelo.rowCount()));
}

void JanelaQuadro::avisar(const QString& texto)
{
    // Not modal for the whole program: the board keeps following the folder.
    auto* caixa = new QMessageBox(QMessageBox::Warning, kTitulo, texto, QMessageBox::Ok, this);
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->open();
}
