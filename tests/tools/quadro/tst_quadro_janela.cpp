#include "tests/support/core/PdfText.h"
#include "tests/tools/quadro/WindowBench.h"
#include "tools/quadro/JanelaQuadro.h"
#include "tools/quadro/ListPrinting.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

namespace {

const QString kVirgulas = QStringLiteral("CSV separado por vírgulas (*.csv)");

// How a person asks for a command of the tool bar: its key or its button.
enum class Gatilho { Tecla, Botao };

// The control that has the keys.
enum class Controle { Busca, Tabela, Chave };

// A screen reader that takes keypad Enter for itself, as Orca's "where am
// I" does: it sees each key as it comes to the program, before the control
// it is meant for.
class LeitorComOEnter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Q_DECLARE_METATYPE(Gatilho)
Q_DECLARE_METATYPE(Controle)

// The window through its keys and mouse: the search box, opening a job in
// Tipolux, the switches, sorting by a column's header, and a large folder
// loading while the window keeps answering; the export and the printed list
// of the rows it shows, asked for with their keys and buttons.
class TestQuadroJanela : public WindowBench {
    Q_OBJECT

    // Presses the command's key, or clicks its button on the tool bar.
    static void pedir(JanelaQuadro& janela, Gatilho gatilho, const QString& botao,
                      const QKeySequence& tecla)
    {
        if (gatilho == Gatilho::Tecla) {
            QTest::keySequence(alvoDasTeclas(janela), tecla);
            return;
        }
        for (auto* b : janela.findChildren<QToolButton*>()) {
            if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == botao) {
                QVERIFY(b->isVisible());
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(botao)));
    }

private slots:
    void initTestCase() { setUpBench(); }
    void init() { resetBench(); }

    void searchKeysFindClearAndReload()
    {
        JanelaQuadro janela;
        mostrar(janela);
        QCOMPARE(janela.filtro().rowCount(), 10);
        QTest::keyClick(&janela, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(busca(janela)->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CONCEIÇAO"));
        QCOMPARE(janela.filtro().rowCount(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(busca(janela)->text(), QString());
        QCOMPARE(janela.filtro().rowCount(), 10);

        // F5 reads the folder again from the start.
        RawNames::writeFile(m_pasta.caminho("extra.DGR"),
                            RecordFiles::recordBytes({{"Nome", "Extra"}}));
        QSignalSpy recarga(&janela.modelo(), &QAbstractItemModel::modelReset);
        QTest::keyClick(janela.findChild<QTableView*>(), Qt::Key_F5);
        QCOMPARE(recarga.count(), 1);
        esperarCarga(janela);
        QTRY_COMPARE(janela.modelo().rowCount(), 11);
        ::unlink(m_pasta.caminho("extra.DGR").constData());
        QTRY_COMPARE(janela.modelo().rowCount(), 10);
    }

    void enterOpensTheJobInTipolux_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::newRow("nome em UTF-8") << "silva" << QByteArray("hoje.DGR");
        // Tipolux gets the name's own bytes, not the locale's encoding of them.
        QTest::newRow("nome de disco antigo") << "joana" << QByteArray(PastaDeTeste::kNomeAntigo);
    }

    void enterOpensTheJobInTipolux()
    {
        QFETCH(QString, busca);
        QFETCH(QByteArray, arquivo);
        JanelaQuadro janela;
        mostrar(janela);
        QTest::keyClick(&janela, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), busca);
        QCOMPARE(janela.filtro().rowCount(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(registroDeAbertura()));
        QFile aberto(registroDeAbertura());
        QVERIFY(aberto.open(QIODevice::ReadOnly));
        // The name after "--", so that Tipolux never takes it for an option.
        QCOMPARE(aberto.readAll(), "-- " + m_pasta.caminho(arquivo));
        aberto.close();
        QFile::remove(registroDeAbertura());

        // A double-click on a row opens that row's file.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        janela.findChild<QTableView*>()->sortByColumn(ModeloTrabalhos::Cliente,
                                                      Qt::DescendingOrder);
        auto* tabela = janela.findChild<QTableView*>();
        const QRect celula =
            tabela->visualRect(tabela->model()->index(0, ModeloTrabalhos::Cliente));
        // A real double-click comes after the press of its first click.
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(tabela->viewport(), Qt::LeftButton, {}, celula.center());
        QTRY_VERIFY(QFile::exists(registroDeAbertura()));
        QVERIFY(aberto.open(QIODevice::ReadOnly));
        QCOMPARE(aberto.readAll(), "-- " + m_pasta.caminho("depois.Dgr"));
    }

    void enterOpensFromTheTableAndTheSearchBoxOnly_data()
    {
        QTest::addColumn<Controle>("controle");
        QTest::addColumn<bool>("teclado");
        QTest::addColumn<bool>("leitor");
        QTest::addColumn<bool>("abre");
        QTest::newRow("busca, Enter") << Controle::Busca << false << false << true;
        QTest::newRow("busca, Enter do teclado numérico")
            << Controle::Busca << true << false << true;
        QTest::newRow("tabela, Enter") << Controle::Tabela << false << false << true;
        QTest::newRow("tabela, Enter do teclado numérico")
            << Controle::Tabela << true << false << true;
        QTest::newRow("chave, Enter") << Controle::Chave << false << false << false;
        // The reader's key stays the reader's.
        QTest::newRow("busca, leitor de tela") << Controle::Busca << true << true << false;
        QTest::newRow("tabela, leitor de tela") << Controle::Tabela << true << true << false;
        QTest::newRow("busca, Enter com leitor de tela")
            << Controle::Busca << false << true << true;
    }

    void enterOpensFromTheTableAndTheSearchBoxOnly()
    {
        QFETCH(Controle, controle);
        QFETCH(bool, teclado);
        QFETCH(bool, leitor);
        QFETCH(bool, abre);
        JanelaQuadro janela;
        mostrar(janela);
        QWidget* alvo = controle == Controle::Busca    ? static_cast<QWidget*>(busca(janela))
                        : controle == Controle::Tabela ? static_cast<QWidget*>(tabela(janela))
                                                       : chave(janela, "Incluir &subpastas");
        alvo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(alvo->hasFocus());
        LeitorComOEnter leitorDeTela;
        if (leitor)
            qApp->installEventFilter(&leitorDeTela);
        {
            // With no Tipolux to start, an open is said at once.
            const ProgramSearchPath semOTipolux(QStringLiteral("/nenhum"));
            QTest::keyClick(alvo, teclado ? Qt::Key_Enter : Qt::Key_Return,
                            teclado ? Qt::KeypadModifier : Qt::NoModifier);
        }
        qApp->removeEventFilter(&leitorDeTela);
        QCOMPARE(m_avisos.size(), abre ? 1 : 0);
        QVERIFY(!chave(janela, "Incluir &subpastas")->isChecked());
    }

    // A reader finds the count in a status bar, and hears it after a search
    // through the description of the search box, once the typing pauses.
    void theCountIsReadInTheStatusBarAndFollowsASearch()
    {
        JanelaQuadro janela;
        mostrar(janela);
        QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(janela.statusBar());
        QVERIFY(barra);
        QCOMPARE(barra->role(), QAccessible::StatusBar);
        const auto textosDaBarra = [barra] {
            QStringList textos;
            for (int i = 0; i < barra->childCount(); ++i) {
                if (barra->child(i)->state().invisible ||
                    barra->child(i)->role() != QAccessible::StaticText)
                    continue;
                textos.append(barra->child(i)->text(QAccessible::Name));
            }
            return textos;
        };
        QCOMPARE(textosDaBarra(), QStringList({"2 arquivos com problema", "10 de 10 arquivos"}));
        QTRY_COMPARE(busca(janela)->accessibleDescription(), QStringLiteral("10 de 10 arquivos"));

        procurar(janela, QStringLiteral("silva"));
        QTRY_COMPARE(busca(janela)->accessibleDescription(), QStringLiteral("1 de 10 arquivos"));
        QVERIFY(textosDaBarra().contains(QStringLiteral("1 de 10 arquivos")));
        // A passing message is the bar's name.
        janela.statusBar()->showMessage(QStringLiteral("A pasta sumiu"));
        QCOMPARE(barra->text(QAccessible::Name), QStringLiteral("A pasta sumiu"));
    }

    void aTipoluxThatCannotStartIsSaid_data()
    {
        QTest::addColumn<QByteArray>("programa");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem o programa") << QByteArray() << "não foi encontrado";
        // Executable, but no program the system can start.
        QTest::newRow("programa que não inicia")
            << QByteArray("sem cabeçalho\n") << "Não foi possível iniciar o Tipolux";
    }

    void aTipoluxThatCannotStartIsSaid()
    {
        QFETCH(QByteArray, programa);
        QFETCH(QString, mensagem);
        QTemporaryDir outros;
        if (!programa.isNull())
            QVERIFY(StandInPrograms::write(outros.filePath(QStringLiteral("tipolux")), programa));
        JanelaQuadro janela;
        mostrar(janela);
        {
            const ProgramSearchPath semOTipolux(programa.isNull() ? QStringLiteral("/nenhum")
                                                                  : outros.path());
            QTest::keyClick(&janela, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("silva"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_COMPARE(m_avisos.size(), 1);
        QVERIFY2(m_avisos.first().contains(mensagem), qPrintable(m_avisos.first()));
        QVERIFY(!QFile::exists(registroDeAbertura()));
    }

    void exportWritesOnlyTheVisibleRows_data()
    {
        QTest::addColumn<Gatilho>("gatilho");
        QTest::newRow("Ctrl+E") << Gatilho::Tecla;
        QTest::newRow("botão") << Gatilho::Botao;
    }

    // The rows the search leaves visible, and only those, reach the file
    // chosen in the save dialog; a formula stays text.
    void exportWritesOnlyTheVisibleRows()
    {
        QFETCH(Gatilho, gatilho);
        RawNames::writeFile(
            m_pasta.caminho("formula.DGR"),
            RecordFiles::recordBytes({{"Nome", QStringLiteral("=HYPERLINK(\"x\")")},
                                      {"Local", QStringLiteral("Salão, andar 2")}}));
        JanelaQuadro janela;
        mostrar(janela);
        procurar(janela, QStringLiteral("hyperlink"));
        QCOMPARE(janela.filtro().rowCount(), 1);
        QCOMPARE(janela.modelo().rowCount(), 11);
        const QString arquivo = m_programas.filePath(QStringLiteral("quadro.csv"));
        QStringList sugeridos;
        const FileChooserAnswerer resposta(
            [&](const FileChooser::Question& pergunta) -> std::optional<FileChooser::Answer> {
                sugeridos.append(pergunta.suggested);
                return FileChooser::Answer{arquivo, kVirgulas};
            });
        pedir(janela, gatilho, QStringLiteral("Exportar CSV…"),
              QKeySequence(QStringLiteral("Ctrl+E")));
        ::unlink(m_pasta.caminho("formula.DGR").constData());
        QCOMPARE(sugeridos, QStringList{QDir(m_pasta.dir.path()).filePath("trabalhos.csv")});
        QFile csv(arquivo);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(
            QString::fromUtf8(csv.readAll()),
            QStringLiteral("Data,Horário,Cliente,Serviço,Telefone,Local,Arquivo,Problema\r\n"
                           ",,\"'=HYPERLINK(\"\"x\"\")\",,,\"Salão, andar 2\",formula.DGR,\r\n"));
        QVERIFY(janela.statusBar()->currentMessage().startsWith(
            QStringLiteral("1 trabalhos exportados")));
        QCOMPARE(m_avisos, QStringList());
        csv.remove();
    }

    void aCancelledOrFailedExportWritesNothing_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("cancelado") << false << QString();
        QTest::newRow("pasta que não existe") << true << "Não foi possível gravar a planilha";
    }

    // Cancelling writes nothing and says nothing; a file that cannot be
    // written is said, and the board stays as it was.
    void aCancelledOrFailedExportWritesNothing()
    {
        QFETCH(bool, confirma);
        QFETCH(QString, mensagem);
        JanelaQuadro janela;
        mostrar(janela);
        const QString arquivo = m_programas.filePath(QStringLiteral("nenhuma/quadro.csv"));
        const FileChooserAnswerer resposta(
            [&](const FileChooser::Question&) -> std::optional<FileChooser::Answer> {
                if (confirma)
                    return FileChooser::Answer{arquivo, kVirgulas};
                return std::nullopt;
            });
        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!QFile::exists(arquivo));
        QCOMPARE(janela.filtro().rowCount(), 10);
        if (mensagem.isEmpty()) {
            QCOMPARE(m_avisos, QStringList());
            return;
        }
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY2(m_avisos.first().contains(mensagem), qPrintable(m_avisos.first()));
    }

    void printingToAPdfHoldsTheVisibleRowsInOrder_data()
    {
        QTest::addColumn<Gatilho>("gatilho");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("Ctrl+P") << Gatilho::Tecla << true;
        QTest::newRow("botão") << Gatilho::Botao << true;
        QTest::newRow("cancelado") << Gatilho::Tecla << false;
    }

    // The print dialog offers a PDF file; chosen there, the file holds the
    // visible rows in the order shown and no other.
    void printingToAPdfHoldsTheVisibleRowsInOrder()
    {
        QFETCH(Gatilho, gatilho);
        QFETCH(bool, confirma);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed list back");
        JanelaQuadro janela;
        mostrar(janela);
        procurar(janela, QStringLiteral("jo"));
        QCOMPARE(janela.filtro().rowCount(), 2);
        const QString pdf = m_programas.filePath(QStringLiteral("quadro.pdf"));
        QFile::remove(pdf);
        QStringList dialogos;
        const PrintDialogResponder resposta([&](QPrintDialog& dialogo) {
            dialogos.append(dialogo.windowTitle());
            if (!dialogo.testOption(QAbstractPrintDialog::PrintToFile))
                return false;
            dialogo.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialogo.printer()->setOutputFileName(pdf);
            return confirma;
        });
        pedir(janela, gatilho, QStringLiteral("Imprimir…"), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(dialogos, QStringList{QStringLiteral("Imprimir o quadro")});
        QCOMPARE(m_avisos, QStringList());
        if (!confirma) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        const QString texto = QString::fromUtf8(PdfText::output(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        QVERIFY2(texto.contains(QStringLiteral("Quadro de Trabalhos - %1").arg(m_pasta.dir.path())),
                 qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Horário")));
        const qsizetype joao = texto.indexOf(QStringLiteral("João da Silva"));
        const qsizetype joana = texto.indexOf(QStringLiteral("Joana"));
        QVERIFY2(joao >= 0 && joana > joao, qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("hoje.DGR")));
        for (const char* oculto : {"Beatriz", "Pedro", "MARIA", "danificado"})
            QVERIFY2(!texto.contains(QLatin1String(oculto)), oculto);
        QVERIFY(QFile::remove(pdf));
    }

    void eachSwitchGoesOnAndOffByClickOrAltKey_data()
    {
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("peloMouse");
        QTest::addColumn<QStringList>("ligada");
        const QStringList proximos{"hoje.DGR",     "Joãna.DGR",      "semana.dgr",
                                   "longo.DGR",    "depois.Dgr",     "cartao.DGR",
                                   "ilegivel.DGR", "danificado.DGR", "vazio.DGR"};
        const QStringList comSubpastas{"passado.DGR",    "hoje.DGR",   "Joãna.DGR",
                                       "sub/fundo.DGR",  "semana.dgr", "longo.DGR",
                                       "depois.Dgr",     "cartao.DGR", "ilegivel.DGR",
                                       "danificado.DGR", "vazio.DGR"};
        const QString soProximos = QStringLiteral("Só os &próximos trabalhos");
        const QString subpastas = QStringLiteral("Incluir &subpastas");
        QTest::newRow("próximos, mouse") << soProximos << true << proximos;
        QTest::newRow("próximos, Alt+P") << soProximos << false << proximos;
        QTest::newRow("subpastas, mouse") << subpastas << true << comSubpastas;
        QTest::newRow("subpastas, Alt+S") << subpastas << false << comSubpastas;
        const QString problemas = QStringLiteral("Só os com pro&blema");
        const QStringList soProblemas{"danificado.DGR", "vazio.DGR"};
        QTest::newRow("problemas, mouse") << problemas << true << soProblemas;
        QTest::newRow("problemas, Alt+B") << problemas << false << soProblemas;
    }

    // Each switch goes on and off again with a click or its Alt key, and the
    // table follows it both ways.
    void eachSwitchGoesOnAndOffByClickOrAltKey()
    {
        QFETCH(QString, rotulo);
        QFETCH(bool, peloMouse);
        QFETCH(QStringList, ligada);
        JanelaQuadro janela;
        mostrar(janela);
        const QStringList desligada = arquivosVisiveis(janela);
        QCOMPARE(desligada.size(), 10);
        QCheckBox* caixa = chave(janela, rotulo);
        QVERIFY(caixa);
        QVERIFY(caixa->isVisible());
        QVERIFY(!caixa->isChecked());
        const auto letra = Qt::Key(QKeySequence::mnemonic(rotulo)[0].key());
        for (const bool ligar : {true, false}) {
            if (peloMouse)
                QTest::mouseClick(caixa, Qt::LeftButton);
            else
                QTest::keyClick(alvoDasTeclas(janela), letra, Qt::AltModifier);
            QTRY_COMPARE(caixa->isChecked(), ligar);
            esperarCarga(janela);
            QTRY_COMPARE(arquivosVisiveis(janela), ligar ? ligada : desligada);
        }
    }

    void clickingAHeaderSortsByItsColumn_data()
    {
        QTest::addColumn<QList<int>>("cliques");
        QTest::addColumn<QStringList>("ordem");
        const int cliente = ModeloTrabalhos::Cliente;
        // Files without a record stay last whichever way the column sorts.
        QTest::newRow("cliente") << QList<int>{cliente}
                                 << QStringList{"passado.DGR", "ilegivel.DGR", "cartao.DGR",
                                                "Joãna.DGR",   "hoje.DGR",     "longo.DGR",
                                                "semana.dgr",  "depois.Dgr",   "danificado.DGR",
                                                "vazio.DGR"};
        QTest::newRow("cliente, de trás para a frente")
            << QList<int>{cliente, cliente}
            << QStringList{"depois.Dgr", "semana.dgr",    "longo.DGR",    "hoje.DGR",
                           "Joãna.DGR",  "cartao.DGR",    "ilegivel.DGR", "passado.DGR",
                           "vazio.DGR",  "danificado.DGR"};
        // Dates as dates, whatever form they were typed in; the ones that
        // cannot be read after them.
        QTest::newRow("data de volta")
            << QList<int>{cliente, int(ModeloTrabalhos::Data)}
            << QStringList{"passado.DGR",    "hoje.DGR",   "Joãna.DGR",  "semana.dgr",
                           "longo.DGR",      "depois.Dgr", "cartao.DGR", "ilegivel.DGR",
                           "danificado.DGR", "vazio.DGR"};
    }

    void clickingAHeaderSortsByItsColumn()
    {
        QFETCH(QList<int>, cliques);
        QFETCH(QStringList, ordem);
        JanelaQuadro janela;
        mostrar(janela);
        QHeaderView* cabecalho = janela.findChild<QTableView*>()->horizontalHeader();
        for (const int coluna : cliques) {
            const QPoint meio(cabecalho->sectionViewportPosition(coluna) +
                                  cabecalho->sectionSize(coluna) / 2,
                              cabecalho->height() / 2);
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, meio);
        }
        QCOMPARE(cabecalho->sortIndicatorSection(), cliques.last());
        QCOMPARE(arquivosVisiveis(janela), ordem);
    }

    void aLongListPrintsTheHeaderAndPageNumberOnEveryPage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed list back");
        QStandardItemModel linhas(150, 7);
        linhas.setHorizontalHeaderLabels(
            {"Data", "Horário", "Cliente", "Serviço", "Telefone", "Local", "Arquivo"});
        for (int r = 0; r < 150; ++r) {
            linhas.setItem(r, 0, new QStandardItem(QStringLiteral("10/06/2025")));
            linhas.setItem(r, 2, new QStandardItem(QStringLiteral("Cliente número %1").arg(r)));
        }
        const QString pdf = m_programas.filePath(QStringLiteral("lista.pdf"));
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        QVERIFY(printList(impressora, linhas, {0, 1, 2, 3, 4, 5, 6},
                          QStringLiteral("Quadro de Trabalhos")));
        const QStringList paginas = QString::fromUtf8(PdfText::output(QStringLiteral("pdftotext"),
                                                                      {QStringLiteral("-layout"),
                                                                       pdf, QStringLiteral("-")}))
                                        .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(paginas.size() >= 2, qPrintable(QString::number(paginas.size())));
        int impressas = 0;
        for (int p = 0; p < paginas.size(); ++p) {
            QVERIFY(paginas[p].contains(QStringLiteral("Quadro de Trabalhos")));
            QVERIFY(paginas[p].contains(QStringLiteral("Horário")));
            QVERIFY(paginas[p].contains(
                QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas.size())));
            impressas += int(paginas[p].count(QStringLiteral("Cliente número")));
        }
        QCOMPARE(impressas, 150);
        QVERIFY(paginas.last().contains(QStringLiteral("Cliente número 149")));
    }

    static void criarPastaGrande(const QTemporaryDir& grande)
    {
        const QByteArray registro = RecordFiles::recordBytes(
            {{"Nome", QStringLiteral("Cliente")}, {"DataCerimonia", QStringLiteral("10/06/2025")}});
        for (int i = 0; i < 10000; ++i)
            QVERIFY(RawNames::writeFile(
                grande.path().toLocal8Bit() + "/c" + QByteArray::number(i) + ".DGR", registro));
    }

    // 10,000 files: the first rows arrive before the rest (the others in
    // time slices) with the progress bar shown, and the event loop keeps
    // turning all the while.
    void aLargeFolderArrivesInSlicesWhileTheWindowAnswers()
    {
        QTemporaryDir grande;
        criarPastaGrande(grande);
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
        QSignalSpy lotes(&janela.loader(), &FolderLoader::batch);
        // A loop held up by the reading would take every batch at once, after
        // the reading, with no tick between the first rows and the end; a
        // count of ticks would instead depend on how fast the reading is.
        int tiques = 0;
        QTimer tique;
        tique.setInterval(5);
        connect(&tique, &QTimer::timeout, this, [&] {
            if (!lotes.isEmpty())
                ++tiques;
        });
        tique.start();
        janela.abrirPasta(grande.path());
        QVERIFY(janela.findChild<QProgressBar*>()->isVisible());
        QVERIFY(fim.wait(60000));
        tique.stop();
        QCOMPARE(janela.modelo().rowCount(), 10000);
        QVERIFY(!janela.findChild<QProgressBar*>()->isVisible());
        QVERIFY2(lotes.count() > 1, qPrintable(QString::number(lotes.count())));
        QVERIFY2(tiques >= 1, qPrintable(QString::number(tiques)));
    }

    // Rows come in the order of the names (c0, c1, c10, c100...), not of the
    // dates: once the folder is read the board shows them in date order,
    // and a job saved afterwards goes to its place.
    void aLargeFolderEndsInOrderAndKeepsItsOrder()
    {
        QTemporaryDir grande;
        const QDate hoje = QDate::currentDate();
        const auto gravar = [&](int i, int dia) {
            return RawNames::writeFile(
                grande.path().toLocal8Bit() + "/c" + QByteArray::number(i) + ".DGR",
                RecordFiles::recordBytes(
                    {{"Nome", QStringLiteral("Cliente %1").arg(i)},
                     {"DataCerimonia", hoje.addDays(dia).toString(QStringLiteral("dd/MM/yyyy"))}}));
        };
        for (int i = 0; i < 3000; ++i)
            QVERIFY(gravar(i, 1 + i * 7919 % 300));
        const auto emOrdem = [](const FiltroTrabalhos& filtro) {
            for (int r = 1; r < filtro.rowCount(); ++r) {
                if (std::is_gt(compararPorData(filtro.trabalho(filtro.index(r - 1, 0)),
                                               filtro.trabalho(filtro.index(r, 0)))))
                    return r;
            }
            return 0;
        };
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy seguindo(&janela.watcher(), &FolderWatcher::lookedAtAll);
        janela.abrirPasta(grande.path());
        QVERIFY(seguindo.wait(60000));
        QCOMPARE(janela.filtro().rowCount(), 3000);
        QCOMPARE(emOrdem(janela.filtro()), 0);

        QVERIFY(gravar(2999, 0));
        QTRY_COMPARE(janela.filtro().trabalho(janela.filtro().index(0, 0)).nome(),
                     QStringLiteral("Cliente 2999"));
        QCOMPARE(emOrdem(janela.filtro()), 0);
    }

    // F5 while the rows of a large folder are still on their way to the
    // table: what the first reading had read and not yet handed over is
    // dropped, and the board ends with each file once.
    void aReloadInTheMiddleOfALoadShowsEachFileOnce()
    {
        QTemporaryDir grande;
        criarPastaGrande(grande);
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
        bool recarregou = false;
        connect(&janela.loader(), &FolderLoader::progress, this, [&](int lidos, int total) {
            if (!recarregou && lidos > 0 && lidos < total) {
                recarregou = true;
                QTest::keyClick(alvoDasTeclas(janela), Qt::Key_F5);
            }
        });
        janela.abrirPasta(grande.path());
        QVERIFY(fim.wait(60000));
        QVERIFY(recarregou);
        QTest::qWait(50);
        QCOMPARE(fim.count(), 1);
        QCOMPARE(janela.modelo().rowCount(), 10000);
        QCOMPARE(janela.filtro().rowCount(), 10000);
    }
};

QTEST_MAIN(TestQuadroJanela)
#include "tst_quadro_janela.moc"
