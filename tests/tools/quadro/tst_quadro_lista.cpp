#include "tests/tools/quadro/WindowBench.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

// The board as a list people work in, through its keys and mouse: the way
// Tab goes, the rows found by typing, the commands reached from the search
// box, the empty table that says why, the files with a problem, the first
// view and what is remembered of it, copying rows and the menus.
class TestQuadroLista : public WindowBench {
    Q_OBJECT

    // A right click as the platform delivers it: the press and release, then
    // the context menu event; returns the menu that opened.
    static QMenu* cliqueDireito(QWidget* alvo, const QPoint& onde)
    {
        QTest::mouseClick(alvo, Qt::RightButton, {}, onde);
        QContextMenuEvent pedido(QContextMenuEvent::Mouse, onde, alvo->mapToGlobal(onde));
        QApplication::sendEvent(alvo, &pedido);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // A menu item's words, without its letter's mark and the key a menu
    // shows after a tab.
    static QString rotulo(const QAction* a) { return a->text().remove(u'&').section(u'\t', 0, 0); }

    static QAction* itemDoMenu(QMenu* menu, const QString& texto)
    {
        for (QAction* a : menu->actions())
            if (rotulo(a) == texto)
                return a;
        return nullptr;
    }

    // Clicks the menu's item and returns the submenu it opens, if any.
    static QMenu* escolher(QMenu* menu, const QString& texto)
    {
        QAction* item = itemDoMenu(menu, texto);
        if (!item)
            return nullptr;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (!item->menu())
            return nullptr;
        const bool aberto = QTest::qWaitFor([&] { return item->menu()->isVisible(); }, 2000);
        return aberto ? item->menu() : nullptr;
    }

    static QPoint centroDaLinha(JanelaQuadro& janela, int linha)
    {
        return tabela(janela)
            ->visualRect(tabela(janela)->cell(linha, ModeloTrabalhos::Cliente))
            .center();
    }

    static QPoint centroDaColuna(QHeaderView* cabecalho, int coluna)
    {
        return {cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2,
                cabecalho->height() / 2};
    }

private slots:
    void initTestCase() { setUpBench(); }
    void init() { resetBench(); }

    // Tab goes round the search box, the switches and the table, never
    // through the table's cells; in the table the arrows move by row and
    // letters find the next client by name, accents or not.
    void tabArrowsAndLettersMoveThroughTheList()
    {
        JanelaQuadro janela;
        mostrar(janela);
        QCOMPARE(QApplication::focusWidget(), busca(janela));
        QCOMPARE(tabela(janela)->currentIndex().row(), 0);
        const QList<QWidget*> roda{
            chave(janela, "Incluir &subpastas"), chave(janela, "Só os &próximos trabalhos"),
            chave(janela, "Só os com pro&blema"), tabela(janela), busca(janela)};
        for (int volta = 0; volta < 2; ++volta) {
            for (QWidget* proximo : roda) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), proximo);
            }
        }
        QTest::keyClick(busca(janela), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), tabela(janela));

        const auto cliente = [&] {
            return tabela(janela)
                ->toFilter(tabela(janela)->currentIndex())
                .siblingAtColumn(ModeloTrabalhos::Cliente)
                .data();
        };
        // By date: Beatriz, João da Silva, Joana, MARIA CONCEIÇÃO, Longo, Pedro...
        QTest::keyClick(tabela(janela), Qt::Key_Down);
        QCOMPARE(cliente(), QVariant("João da Silva"));
        QCOMPARE(tabela(janela)->selectionModel()->selectedRows().size(), 1);
        QTest::keyClicks(tabela(janela), QStringLiteral("pe"));
        QCOMPARE(cliente(), QVariant("Pedro Álvares"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClicks(tabela(janela), QStringLiteral("gra"));
        QCOMPARE(cliente(), QVariant("Gráfica Ômega"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        // The same letter again: the next name with it, round past the end.
        QTest::keyClick(tabela(janela), Qt::Key_J);
        QCOMPARE(cliente(), QVariant("João da Silva"));
        QTest::keyClick(tabela(janela), Qt::Key_J);
        QCOMPARE(cliente(), QVariant("Joana"));
        QTest::keyClick(tabela(janela), Qt::Key_J);
        QCOMPARE(cliente(), QVariant("João da Silva"));
    }

    void theWindowsCommandsWorkFromTheSearchBox_data()
    {
        QTest::addColumn<QKeySequence>("tecla");
        QTest::newRow("Ctrl+E") << QKeySequence(QStringLiteral("Ctrl+E"));
        QTest::newRow("Ctrl+P") << QKeySequence(QStringLiteral("Ctrl+P"));
        QTest::newRow("F5") << QKeySequence(Qt::Key_F5);
        QTest::newRow("Enter") << QKeySequence(Qt::Key_Return);
        QTest::newRow("Enter do teclado numérico") << QKeySequence(Qt::Key_Enter);
    }

    // With the cursor in the search box, the window's commands still come
    // (a line edit takes Ctrl+E for itself), and the arrows move the row.
    void theWindowsCommandsWorkFromTheSearchBox()
    {
        QFETCH(QKeySequence, tecla);
        JanelaQuadro janela;
        mostrar(janela);
        QStringList pedidos;
        const FileChooserAnswerer salvar([&](const FileChooser::Question&) {
            pedidos.append(QStringLiteral("exportar"));
            return std::optional<FileChooser::Answer>();
        });
        const PrintDialogResponder imprimir([&](QPrintDialog&) {
            pedidos.append(QStringLiteral("imprimir"));
            return false;
        });
        QSignalSpy recarga(&janela.modelo(), &QAbstractItemModel::modelReset);
        procurar(janela, QStringLiteral("jo"));
        QCOMPARE(janela.filtro().rowCount(), 2);
        QTest::keyClick(busca(janela), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), busca(janela));
        QCOMPARE(tabela(janela)->currentIndex().row(), 1);
        QTest::keySequence(busca(janela), tecla);
        QCOMPARE(busca(janela)->text(), QStringLiteral("jo"));
        const QString nome = tecla.toString();
        if (nome == "Ctrl+E")
            QCOMPARE(pedidos, QStringList{"exportar"});
        else if (nome == "Ctrl+P")
            QCOMPARE(pedidos, QStringList{"imprimir"});
        else if (nome == "F5")
            QCOMPARE(recarga.count(), 1);
        else
            QTRY_COMPARE(abertoNoTipolux(), "-- " + m_pasta.caminho(PastaDeTeste::kNomeAntigo));
        esperarCarga(janela);
    }

    // The row a person moved to stays current when rows arrive above it; a
    // new search starts from its top row again.
    void theRowAPersonChoseStaysCurrent()
    {
        JanelaQuadro janela;
        mostrar(janela);
        procurar(janela, QStringLiteral("jo"));
        const auto atual = [&] {
            return tabela(janela)
                ->toFilter(tabela(janela)->currentIndex())
                .siblingAtColumn(ModeloTrabalhos::Arquivo)
                .data();
        };
        QCOMPARE(atual(), QVariant("hoje.DGR"));
        QTest::keyClick(busca(janela), Qt::Key_Down);
        QCOMPARE(atual(), QVariant("Joãna.DGR"));
        RawNames::writeFile(
            m_pasta.caminho("jose.DGR"),
            RecordFiles::recordBytes(
                {{"Nome", QStringLiteral("José")}, {"DataCerimonia", QStringLiteral("1/1/2000")}}));
        QTRY_COMPARE(janela.filtro().rowCount(), 3);
        QCOMPARE(arquivosVisiveis(janela).first(), QStringLiteral("jose.DGR"));
        QCOMPARE(atual(), QVariant("Joãna.DGR"));
        QTest::keyClicks(busca(janela), QStringLiteral("s"));
        QCOMPARE(atual(), QVariant("jose.DGR"));
        ::unlink(m_pasta.caminho("jose.DGR").constData());
        QTRY_COMPARE(janela.modelo().rowCount(), 10);
    }

    void anEmptyTableSaysWhy_data()
    {
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QString>("pasta"); // "", "vazia", "passados" or "inexistente"
        QTest::addColumn<bool>("soProblemas");
        QTest::addColumn<QString>("aviso"); // %1: the folder
        QTest::newRow("busca sem resultado")
            << "maria pedro" << QString() << false
            << "Nenhum trabalho tem tudo o que foi procurado: “maria pedro”.";
        QTest::newRow("pasta sem arquivos")
            << QString() << "vazia" << false << "Nenhum arquivo de cliente nesta pasta.";
        QTest::newRow("só trabalhos passados")
            << QString() << "passados" << false
            << "Nenhum trabalho de hoje em diante. 2 trabalhos já passaram: desligue “Só os "
               "próximos trabalhos” (Alt+P) para vê-los.";
        // A name mistyped: one message, not an empty folder and a folder gone.
        QTest::newRow("pasta que não existe")
            << QString() << "inexistente" << false
            << "Não foi possível abrir a pasta %1: não existe. Ctrl+O escolhe outra pasta.";
        // The job is there, hidden by the switch: the line says so.
        QTest::newRow("achado fora dos com problema")
            << "beatriz" << QString() << true
            << "Nenhum arquivo com problema tem “beatriz”; 1 trabalho sem problema tem: desligue "
               "“Só os com problema” (Alt+B) para vê-lo.";
    }

    // An empty table says why in a line over it, the one message of it in
    // the window, gone once rows are back.
    void anEmptyTableSaysWhy()
    {
        QFETCH(QString, procura);
        QFETCH(QString, pasta);
        QFETCH(bool, soProblemas);
        QFETCH(QString, aviso);
        QTemporaryDir vazia;
        const QString inexistente = vazia.filePath(QStringLiteral("trabalhos"));
        ajustes().setValue(QStringLiteral("problemas"), soProblemas);
        ajustes().setValue(QStringLiteral("proximos"), pasta == "passados");
        // Jobs past and hidden by the coming-jobs switch; the job that comes
        // at the end has no date yet, and shows.
        if (pasta == "passados") {
            for (const char* passado : {"/a.DGR", "/b.DGR"})
                RawNames::writeFile(vazia.path().toLocal8Bit() + passado,
                                    RecordFiles::recordBytes({{"DataCerimonia", "1/1/2020"}}));
        }
        JanelaQuadro janela;
        const QString aberta = pasta == "vazia" || pasta == "passados" ? vazia.path()
                               : pasta == "inexistente"                ? inexistente
                                                                       : m_pasta.dir.path();
        mostrar(janela, aberta);
        if (!procura.isEmpty())
            procurar(janela, procura);
        QCOMPARE(janela.filtro().rowCount(), 0);
        auto* linha = tabela(janela)->viewport()->findChild<QLabel*>();
        QVERIFY(linha && linha->isVisible());
        QCOMPARE(linha->text(), aviso.arg(aberta));
        QVERIFY(tabela(janela)->viewport()->rect().contains(linha->geometry()));
        if (pasta == "inexistente") {
            // The follower has found the folder missing too, and says no more.
            QTRY_VERIFY(!janela.watcher().situation().isEmpty());
            QTest::qWait(50);
            QCOMPARE(linha->text(), aviso.arg(aberta));
            QCOMPARE(janela.statusBar()->currentMessage(), QString());
            QVERIFY(QDir().mkdir(inexistente));
        }
        if (!pasta.isEmpty()) {
            RawNames::writeFile(QFile::encodeName(aberta + QStringLiteral("/novo.DGR")),
                                RecordFiles::recordBytes({{"Nome", QStringLiteral("Novo")}}));
        } else if (soProblemas) {
            QTest::keyClick(alvoDasTeclas(janela), Qt::Key_B, Qt::AltModifier);
        } else {
            QTest::keyClick(busca(janela), Qt::Key_Escape);
        }
        QTRY_VERIFY_WITH_TIMEOUT(janela.filtro().rowCount() > 0, 10000);
        QVERIFY(!linha->isVisible());
        QCOMPARE(janela.statusBar()->currentMessage(), QString());
    }

    // In the board's first view, a search for a past job or one with no
    // date finds it; a past one is marked and counted, and reached and
    // opened by keys like any other row.
    void aSearchInTheFirstViewFindsPastAndUndatedJobs_data()
    {
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QString>("contagem");
        QTest::newRow("passado") << "beatriz" << QStringList{"passado.DGR"}
                                 << "1 de 10 arquivos (1 já passado, achado pela busca)";
        QTest::newRow("sem data") << "omega" << QStringList{"cartao.DGR"} << "1 de 10 arquivos";
        // Every file's name holds "dgr".
        QTest::newRow("próximos e passado")
            << "dgr" << QStringList{"hoje.DGR",       "Joãna.DGR",  "semana.dgr",   "longo.DGR",
                                    "depois.Dgr",     "cartao.DGR", "ilegivel.DGR", "passado.DGR",
                                    "danificado.DGR", "vazio.DGR"}
            << "10 de 10 arquivos (1 já passado, achado pela busca)";
    }

    void aSearchInTheFirstViewFindsPastAndUndatedJobs()
    {
        QFETCH(QString, procura);
        QFETCH(QStringList, arquivos);
        QFETCH(QString, contagem);
        ajustes().remove(QStringLiteral("proximos"));
        JanelaQuadro janela;
        mostrar(janela);
        QVERIFY(chave(janela, "Só os &próximos trabalhos")->isChecked());
        QVERIFY(!arquivosVisiveis(janela).contains("passado.DGR"));
        // A job with no date yet is one of the coming ones.
        QVERIFY(arquivosVisiveis(janela).contains("cartao.DGR"));
        procurar(janela, procura);
        QTRY_COMPARE(arquivosVisiveis(janela), arquivos);
        QVERIFY(!tabela(janela)->viewport()->findChild<QLabel*>()->isVisible());
        QStringList textos;
        for (auto* rotulo : janela.statusBar()->findChildren<QLabel*>())
            textos.append(rotulo->text());
        QVERIFY2(textos.contains(contagem), qPrintable(textos.join(u'|')));
        // Down from the search box to the past row, and Enter opens it.
        const int passado = arquivos.indexOf("passado.DGR");
        if (passado < 0)
            return;
        for (int i = 0; i < passado; ++i)
            QTest::keyClick(busca(janela), Qt::Key_Down);
        QCOMPARE(tabela(janela)->currentIndex().row(), passado);
        QTest::keyClick(busca(janela), Qt::Key_Return);
        QTRY_COMPARE(abertoNoTipolux(), "-- " + m_pasta.caminho("passado.DGR"));
    }

    // At the window's first size, a file with a problem shows its reason
    // whole across its row's empty cells, where the row is read from.
    void aProblemsReasonIsDrawnWholeAcrossItsRow()
    {
        ajustes().clear();
        JanelaQuadro janela;
        janela.resize(1152, 870);
        mostrar(janela);
        QCOMPARE(janela.width(), 1152);
        TabelaTrabalhos* t = tabela(janela);
        const int linha = arquivosVisiveis(janela).indexOf("danificado.DGR");
        QVERIFY(linha >= 0);
        const QString motivo =
            QStringLiteral("Arquivo danificado: 700 bytes, um registro tem 1212");
        QFont negrito = t->font();
        negrito.setBold(true);
        const int precisa = QFontMetrics(negrito).horizontalAdvance(motivo);
        // The cells it runs over, left to right, and none of them past the
        // table's right edge.
        int direita = 0;
        for (const int c : {ModeloTrabalhos::Data, ModeloTrabalhos::Horario,
                            ModeloTrabalhos::Cliente, ModeloTrabalhos::Servico}) {
            const QRect celula = t->visualRect(t->cell(linha, c));
            direita = std::max(direita, celula.right());
            QVERIFY(t->viewport()->rect().contains(celula));
        }
        QVERIFY2(direita > precisa, qPrintable(QString::number(precisa)));
        // Something is drawn in each cell the reason needs, and in none past it.
        const QImage imagem = t->viewport()->grab().toImage();
        const auto desenhada = [&](int coluna) {
            const QRect celula = t->visualRect(t->cell(linha, coluna)).adjusted(1, 2, -2, -2);
            const QRgb fundo = imagem.pixel(celula.topLeft());
            for (int y = celula.top(); y <= celula.bottom(); ++y)
                for (int x = celula.left(); x <= celula.right(); ++x)
                    if (imagem.pixel(x, y) != fundo)
                        return true;
            return false;
        };
        QVERIFY(desenhada(ModeloTrabalhos::Data));
        QVERIFY(desenhada(ModeloTrabalhos::Cliente));
        QVERIFY(!desenhada(ModeloTrabalhos::Local));
        QVERIFY(t->viewport()->rect().contains(
            t->visualRect(t->cell(linha, ModeloTrabalhos::Arquivo))));
    }

    // A folder gone while its rows are shown is said once, in the status
    // bar, and no more once it is back.
    void aFolderGoneUnderItsRowsIsSaidInTheStatusBar()
    {
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("trabalhos"));
        const QString fora = raiz.filePath(QStringLiteral("fora"));
        QVERIFY(QDir().mkdir(pasta));
        RawNames::writeFile(QFile::encodeName(pasta + QStringLiteral("/a.DGR")),
                            RecordFiles::recordBytes({{"Nome", QStringLiteral("A")}}));
        JanelaQuadro janela;
        mostrar(janela, pasta);
        QCOMPARE(janela.filtro().rowCount(), 1);
        QVERIFY(QDir().rename(pasta, fora));
        QTRY_VERIFY(janela.statusBar()->currentMessage().contains("foi removida ou renomeada"));
        QVERIFY(!tabela(janela)->viewport()->findChild<QLabel*>()->isVisible());
        QVERIFY(QDir().rename(fora, pasta));
        QTRY_COMPARE_WITH_TIMEOUT(janela.statusBar()->currentMessage(), QString(), 10000);
    }

    // The files with a problem are counted in the status bar, give their
    // reason whole in its own column, and a switch shows only them.
    void filesWithAProblemAreCountedAndShown()
    {
        RawNames::writeFile(m_pasta.caminho("curto.DGR"), QByteArray(10, 'x'));
        JanelaQuadro janela;
        mostrar(janela);
        const auto contagem = [&]() -> QString {
            for (auto* rotulo : janela.statusBar()->findChildren<QLabel*>())
                if (rotulo->isVisible() && rotulo->text().contains("com problema"))
                    return rotulo->text();
            return {};
        };
        QTRY_COMPARE(contagem(), QStringLiteral("3 arquivos com problema"));
        // A switch's letter clicks it a moment later, as the click is shown.
        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(arquivosVisiveis(janela),
                     (QStringList{"curto.DGR", "danificado.DGR", "vazio.DGR"}));
        const QStringList motivos = colunaVisivel(janela, ModeloTrabalhos::Problema);
        QCOMPARE(motivos.at(1),
                 QStringLiteral("Arquivo danificado: 700 bytes, um registro tem 1212"));
        // Measured in the font the cell is drawn in (bold).
        for (int r = 0; r < motivos.size(); ++r) {
            const QModelIndex indice = tabela(janela)->cell(r, ModeloTrabalhos::Problema);
            const QFont fonte =
                indice.data(Qt::FontRole).value<QFont>().resolve(tabela(janela)->font());
            QVERIFY(fonte.bold());
            QVERIFY2(tabela(janela)->visualRect(indice).width() >
                         QFontMetrics(fonte).horizontalAdvance(motivos[r]),
                     qPrintable(motivos[r]));
        }
        ::unlink(m_pasta.caminho("curto.DGR").constData());
        QTRY_COMPARE(janela.modelo().rowCount(), 10);
        QTRY_COMPARE(contagem(), QStringLiteral("2 arquivos com problema"));
        ::rename(m_pasta.caminho("vazio.DGR").constData(), m_pasta.caminho("vazio.x").constData());
        QTRY_COMPARE(contagem(), QStringLiteral("1 arquivo com problema"));
        ::rename(m_pasta.caminho("vazio.x").constData(), m_pasta.caminho("vazio.DGR").constData());
        QTRY_COMPARE(contagem(), QStringLiteral("2 arquivos com problema"));
    }

    // With nothing remembered the board opens on the coming jobs, today's
    // first and current; the switch turned on again goes back to them.
    void theBoardOpensOnTodaysJobs()
    {
        // Many jobs before today and after it, so that either part fills
        // more than the table shows.
        QTemporaryDir pasta;
        for (int i = 1; i <= 80; ++i) {
            for (const int dias : {-i, i})
                RawNames::writeFile(
                    QFile::encodeName(pasta.filePath(QStringLiteral("job%1.DGR").arg(dias))),
                    RecordFiles::recordBytes(
                        {{"Nome", QStringLiteral("Cliente %1").arg(dias)},
                         {"DataCerimonia", hojeDeTeste().addDays(dias).toString("dd/MM/yyyy")}}));
        }
        RawNames::writeFile(
            QFile::encodeName(pasta.filePath("hoje.DGR")),
            RecordFiles::recordBytes({{"Nome", QStringLiteral("De hoje")},
                                      {"DataCerimonia", QStringLiteral("10/6/25")}}));
        ajustes().clear();
        JanelaQuadro janela;
        mostrar(janela, pasta.path());
        QCheckBox* proximos = chave(janela, "Só os &próximos trabalhos");
        QVERIFY(proximos->isChecked());
        QCOMPARE(janela.filtro().rowCount(), 81);
        QCOMPARE(arquivosVisiveis(janela).first(), QStringLiteral("hoje.DGR"));
        QCOMPARE(tabela(janela)->horizontalHeader()->sortIndicatorSection(),
                 int(ModeloTrabalhos::Data));
        QCOMPARE(tabela(janela)->currentIndex().row(), 0);

        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(janela.filtro().rowCount(), 161);
        QScrollBar* rolagem = tabela(janela)->verticalScrollBar();
        QVERIFY(rolagem->maximum() > 0);
        QTest::keyClick(busca(janela), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(tabela(janela), Qt::Key_End);
        QTRY_COMPARE(rolagem->value(), rolagem->maximum());
        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(janela.filtro().rowCount(), 81);
        QCOMPARE(rolagem->value(), 0);
        QCOMPARE(tabela(janela)
                     ->toFilter(tabela(janela)->currentIndex())
                     .siblingAtColumn(ModeloTrabalhos::Arquivo)
                     .data(),
                 QVariant("hoje.DGR"));
    }

    // The order, the switches, the columns and the window's size come back
    // in the next window as they were left.
    void theViewIsRememberedForTheNextWindow()
    {
        QSize tamanho;
        int largura = 0;
        {
            JanelaQuadro janela;
            mostrar(janela);
            QHeaderView* cabecalho = tabela(janela)->horizontalHeader();
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                              centroDaColuna(cabecalho, ModeloTrabalhos::Cliente));
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                              centroDaColuna(cabecalho, ModeloTrabalhos::Cliente));
            QTest::keyClick(alvoDasTeclas(janela), Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(janela.modelo().rowCount(), 11);
            QMenu* colunas = cliqueDireito(cabecalho->viewport(),
                                           centroDaColuna(cabecalho, ModeloTrabalhos::Local));
            QVERIFY(colunas);
            escolher(colunas, QStringLiteral("Local"));
            QVERIFY(!tabela(janela)->columns().isShown(ModeloTrabalhos::Local));
            // The border after the client column dragged 60 pixels right.
            const int borda = cabecalho->sectionViewportPosition(ModeloTrabalhos::Cliente) +
                              cabecalho->sectionSize(ModeloTrabalhos::Cliente) - 1;
            const int meio = cabecalho->height() / 2;
            largura = cabecalho->sectionSize(ModeloTrabalhos::Cliente) + 60;
            QTest::mousePress(cabecalho->viewport(), Qt::LeftButton, {}, {borda, meio});
            QTest::mouseMove(cabecalho->viewport(), {borda + 30, meio});
            QTest::mouseMove(cabecalho->viewport(), {borda + 60, meio});
            QTest::mouseRelease(cabecalho->viewport(), Qt::LeftButton, {}, {borda + 60, meio});
            QCOMPARE(cabecalho->sectionSize(ModeloTrabalhos::Cliente), largura);
            janela.resize(janela.size() - QSize(40, 30));
            tamanho = janela.size();
            QTest::keyClick(alvoDasTeclas(janela), Qt::Key_Q, Qt::ControlModifier);
            QVERIFY(!janela.isVisible());
        }
        JanelaQuadro janela;
        mostrar(janela);
        QHeaderView* cabecalho = tabela(janela)->horizontalHeader();
        QCOMPARE(cabecalho->sortIndicatorSection(), int(ModeloTrabalhos::Cliente));
        QCOMPARE(cabecalho->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(arquivosVisiveis(janela).first(), QStringLiteral("sub/fundo.DGR"));
        QVERIFY(chave(janela, "Incluir &subpastas")->isChecked());
        QVERIFY(!chave(janela, "Só os &próximos trabalhos")->isChecked());
        QVERIFY(!tabela(janela)->columns().isShown(ModeloTrabalhos::Local));
        QCOMPARE(cabecalho->sectionSize(ModeloTrabalhos::Cliente), largura);
        QCOMPARE(janela.size(), tamanho);
    }

    void copyGivesTheSelectedRowsTabSeparated_data()
    {
        QTest::addColumn<bool>("peloMenu");
        QTest::newRow("Ctrl+C") << false;
        QTest::newRow("menu da linha") << true;
    }

    // The selected rows, whole, under a line of headers, tab-separated.
    void copyGivesTheSelectedRowsTabSeparated()
    {
        QFETCH(bool, peloMenu);
        JanelaQuadro janela;
        mostrar(janela);
        QApplication::clipboard()->clear();
        QTest::keyClick(busca(janela), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(tabela(janela), Qt::Key_Down);
        QTest::keyClick(tabela(janela), Qt::Key_Down, Qt::ShiftModifier);
        if (peloMenu) {
            QMenu* menu = cliqueDireito(tabela(janela)->viewport(), centroDaLinha(janela, 2));
            QVERIFY(menu);
            escolher(menu, QStringLiteral("Copiar"));
        } else {
            QTest::keyClick(tabela(janela), Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(
            QApplication::clipboard()->text(),
            QStringLiteral("Data\tHorário\tCliente\tServiço\tTelefone\tLocal\tArquivo\tProblema\n"
                           "10/06/2025\t19h30\tJoão da Silva\tConvite de Casamento\t"
                           "(11) 5555-1234\tIgreja Matriz\thoje.DGR\t\n"
                           "11/06/2025\t\tJoana\t\t\t\tJoãna.DGR\t\n"));
    }

    void aRowsMenuActsOnTheRowClicked_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Abrir no Tipolux") << "Abrir no Tipolux";
        QTest::newRow("Abrir a pasta") << "Abrir a pasta";
    }

    // A right click on a row offers to open it, copy it and show its folder
    // in the file manager; the row clicked is the one acted on.
    void aRowsMenuActsOnTheRowClicked()
    {
        QFETCH(QString, item);
        RawNames::writeFile(
            m_pasta.caminho("sub/Jo\xe3o.DGR"),
            RecordFiles::recordBytes({{"Nome", QStringLiteral("Fundo")},
                                      {"DataCerimonia", QStringLiteral("1/1/2000")}}));
        ajustes().setValue(QStringLiteral("subpastas"), true);
        JanelaQuadro janela;
        mostrar(janela);
        QList<QUrl> pastas;
        FolderOpenerGuard abridor([&](const QUrl& pasta) {
            pastas.append(pasta);
            return true;
        });
        QCOMPARE(arquivosVisiveis(janela).first(), QStringLiteral("sub/João.DGR"));
        QMenu* menu = cliqueDireito(tabela(janela)->viewport(), centroDaLinha(janela, 0));
        QVERIFY(menu);
        QStringList itens;
        for (QAction* a : menu->actions())
            itens.append(rotulo(a));
        QCOMPARE(itens, (QStringList{"Abrir no Tipolux", "Copiar", "Abrir a pasta"}));
        escolher(menu, item);
        if (item == "Abrir a pasta") {
            // The folder's own bytes, the one not UTF-8 among them.
            QCOMPARE(pastas, QList<QUrl>{QUrl::fromLocalFile(m_pasta.dir.filePath("sub"))});
            QVERIFY(abertoNoTipolux().isEmpty());
        } else {
            QTRY_COMPARE(abertoNoTipolux(), "-- " + m_pasta.caminho("sub/Jo\xe3o.DGR"));
            QVERIFY(pastas.isEmpty());
        }
        ::unlink(m_pasta.caminho("sub/Jo\xe3o.DGR").constData());
    }

    // The folder the desktop could not show is said.
    void aFolderTheDesktopCannotShowIsSaid()
    {
        JanelaQuadro janela;
        mostrar(janela);
        FolderOpenerGuard abridor([](const QUrl&) { return false; });
        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY2(m_avisos.first().contains(m_pasta.dir.path()), qPrintable(m_avisos.first()));
    }

    // The header's menu shows and hides columns, any of the record's 25
    // fields among them.
    void theHeadersMenuShowsAndHidesColumns()
    {
        JanelaQuadro janela;
        mostrar(janela);
        QHeaderView* cabecalho = tabela(janela)->horizontalHeader();
        const int noiva = ModeloTrabalhos::PrimeiroCampo + int(SlotNoiva);
        QVERIFY(!tabela(janela)->columns().isShown(noiva));
        // The table's own model holds only the columns shown: a screen
        // reader reads that model.
        QCOMPARE(tabela(janela)->model()->columnCount(), int(ModeloTrabalhos::PrimeiroCampo));
        QMenu* menu = cliqueDireito(cabecalho->viewport(), centroDaColuna(cabecalho, 0));
        QVERIFY(menu);
        QMenu* campos = escolher(menu, QStringLiteral("Campos do registro"));
        QVERIFY(campos);
        QCOMPARE(campos->actions().size(), kNumeroSlots);
        escolher(campos, QStringLiteral("Noiva"));
        QVERIFY(tabela(janela)->columns().isShown(noiva));
        QCOMPARE(tabela(janela)->model()->columnCount(), ModeloTrabalhos::PrimeiroCampo + 1);
        QVERIFY(colunaVisivel(janela, noiva).contains(QStringLiteral("Ana Lúcia")));
        QCOMPARE(tabela(janela)->visibleColumns().last(), noiva);

        menu = cliqueDireito(cabecalho->viewport(), centroDaColuna(cabecalho, 0));
        QVERIFY(itemDoMenu(menu, QStringLiteral("Serviço"))->isChecked());
        escolher(menu, QStringLiteral("Serviço"));
        QVERIFY(!tabela(janela)->columns().isShown(ModeloTrabalhos::Servico));
        QCOMPARE(tabela(janela)->model()->headerData(ModeloTrabalhos::Servico, Qt::Horizontal),
                 QVariant("Telefone"));
        QVERIFY(!tabela(janela)->visibleColumns().contains(ModeloTrabalhos::Servico));
    }

    // Every command with a key is in the menu bar, with the key shown; the
    // help menu explains the colours; the title names the folder.
    void everyCommandWithAKeyIsInTheMenus()
    {
        JanelaQuadro janela;
        mostrar(janela);
        QVERIFY(janela.windowTitle().contains(m_pasta.dir.path()));
        QList<QAction*> nosMenus;
        QList<QMenu*> menus;
        for (QAction* a : janela.menuBar()->actions())
            if (a->menu())
                menus.append(a->menu());
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            for (QAction* a : menu->actions()) {
                nosMenus.append(a);
                if (a->menu())
                    menus.append(a->menu());
            }
        }
        int comTecla = 0;
        for (QAction* a : janela.actions()) {
            if (a->shortcut().isEmpty())
                continue;
            ++comTecla;
            QVERIFY2(nosMenus.contains(a), qPrintable(a->text()));
        }
        QVERIFY(comTecla > 0);

        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_J, Qt::AltModifier);
        auto* ajuda = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(ajuda);
        escolher(ajuda, QStringLiteral("Legenda das cores"));
        QCOMPARE(m_avisos.size(), 1);
        const QString legenda = m_avisos.first();
        for (const char* cor : {"Amarelo: trabalho de hoje", "Azul-claro", "Rosa", "negrito"})
            QVERIFY2(legenda.contains(QString::fromUtf8(cor)), cor);
    }

    // The first window fits the screen's free area, every switch and button
    // in sight; the status bar's texts are whole while a large folder loads
    // and after.
    void theFirstWindowFitsTheScreen()
    {
        QTemporaryDir grande;
        const QByteArray registro = RecordFiles::recordBytes({{"Nome", QStringLiteral("C")}});
        for (int i = 0; i < 3000; ++i)
            QVERIFY(RawNames::writeFile(
                grande.path().toLocal8Bit() + "/c" + QByteArray::number(i) + ".DGR", registro));
        RawNames::writeFile(grande.path().toLocal8Bit() + "/curto.DGR", QByteArray(5, 'x'));
        ajustes().clear();
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QRect livre = janela.screen()->availableGeometry();
        QVERIFY2(livre.contains(janela.frameGeometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                        .arg(janela.width())
                                                                        .arg(janela.height())
                                                                        .arg(livre.width())
                                                                        .arg(livre.height())));
        QList<QWidget*> controles{busca(janela)};
        for (auto* c : janela.findChildren<QCheckBox*>())
            controles.append(c);
        for (auto* b : janela.findChildren<QToolButton*>())
            if (b->defaultAction() && !b->defaultAction()->text().isEmpty())
                controles.append(b);
        for (QWidget* w : controles) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName() + w->accessibleName()));
            const QRect onde(w->mapTo(&janela, QPoint(0, 0)), w->size());
            QVERIFY(janela.rect().contains(onde));
        }

        // A text that stayed the same for a tick has been laid out.
        QHash<QLabel*, QString> vistos;
        QStringList cortados;
        const auto conferir = [&] {
            for (auto* rotulo : janela.statusBar()->findChildren<QLabel*>()) {
                if (!rotulo->isVisible() || rotulo->text().isEmpty())
                    continue;
                if (vistos.value(rotulo) == rotulo->text() &&
                    rotulo->width() < rotulo->sizeHint().width())
                    cortados.append(rotulo->text());
                vistos[rotulo] = rotulo->text();
            }
        };
        QTimer tique;
        tique.setInterval(2);
        connect(&tique, &QTimer::timeout, this, conferir);
        tique.start();
        janela.abrirPasta(grande.path());
        esperarCarga(janela);
        QTRY_VERIFY(vistos.values().contains(QStringLiteral("1 arquivo com problema")));
        QTest::qWait(20);
        tique.stop();
        conferir();
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u'|')));
    }
};

QTEST_MAIN(TestQuadroLista)
#include "tst_quadro_lista.moc"
