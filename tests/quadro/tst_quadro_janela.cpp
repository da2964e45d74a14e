#include "tests/quadro/PastaDeTeste.h"
#include "tests/support/core/PdfText.h"
#include "tools/quadro/CsvExport.h"
#include "tools/quadro/JanelaQuadro.h"
#include "tools/quadro/ListPrinting.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

// The window through its keys and mouse: the search box, opening a job in
// Tipolux, and a large folder loading while the window keeps answering; the
// export and the printed list of the rows it shows.
class TstQuadroJanela : public QObject {
    Q_OBJECT

    PastaDeTeste m_pasta;
    QTemporaryDir m_programas;
    QByteArray m_pathOriginal = qgetenv("PATH");

    // A stand-in for Tipolux that writes down the file it was asked to open.
    QString registroDeAbertura() const { return m_programas.filePath(QStringLiteral("aberto")); }

    void esperarCarga(JanelaQuadro& janela)
    {
        if (janela.loader().loading()) {
            QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
            QVERIFY(fim.wait(30000));
        }
    }

    void mostrar(JanelaQuadro& janela)
    {
        janela.filtro().definirHoje(hojeDeTeste());
        janela.abrirPasta(m_pasta.dir.path());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        esperarCarga(janela);
    }

    QLineEdit* busca(JanelaQuadro& janela) { return janela.findChild<QLineEdit*>(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_pasta.criar();
        const QString falso = m_programas.filePath(QStringLiteral("tipolux"));
        QFile script(falso);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/aberto.tmp\"\n"
                     "mv \"$(dirname \"$0\")/aberto.tmp\" \"$(dirname \"$0\")/aberto\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_programas.path().toLocal8Bit() + ':' + m_pathOriginal);
    }

    void init() { QFile::remove(registroDeAbertura()); }

    void atalhosDaBusca()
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

    void abrirNoTipolux_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::newRow("nome em UTF-8") << "silva" << QByteArray("hoje.DGR");
        // Tipolux gets the name's own bytes, not the locale's encoding of them.
        QTest::newRow("nome de disco antigo") << "joana" << QByteArray(PastaDeTeste::kNomeAntigo);
    }

    void abrirNoTipolux()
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
        QCOMPARE(aberto.readAll(), m_pasta.caminho(arquivo));
        aberto.close();
        QFile::remove(registroDeAbertura());

        // A double-click on a row opens that row's file.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        janela.findChild<QTableView*>()->sortByColumn(ModeloTrabalhos::Cliente,
                                                      Qt::DescendingOrder);
        auto* tabela = janela.findChild<QTableView*>();
        const QRect celula = tabela->visualRect(janela.filtro().index(0, ModeloTrabalhos::Cliente));
        // A real double-click comes after the press of its first click.
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(tabela->viewport(), Qt::LeftButton, {}, celula.center());
        QTRY_VERIFY(QFile::exists(registroDeAbertura()));
        QVERIFY(aberto.open(QIODevice::ReadOnly));
        QCOMPARE(aberto.readAll(), m_pasta.caminho("depois.Dgr"));
    }

    void falhaAoAbrir_data()
    {
        QTest::addColumn<QByteArray>("programa");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem o programa") << QByteArray() << "não foi encontrado";
        // Executable, but no program the system can start.
        QTest::newRow("programa que não inicia")
            << QByteArray("sem cabeçalho\n") << "Não foi possível iniciar o Tipolux";
    }

    void falhaAoAbrir()
    {
        QFETCH(QByteArray, programa);
        QFETCH(QString, mensagem);
        QTemporaryDir outros;
        if (programa.isNull()) {
            qputenv("PATH", "/nenhum");
        } else {
            QFile falso(outros.filePath(QStringLiteral("tipolux")));
            QVERIFY(falso.open(QIODevice::WriteOnly));
            falso.write(programa);
            falso.close();
            falso.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("PATH", outros.path().toLocal8Bit());
        }
        JanelaQuadro janela;
        mostrar(janela);
        QTest::keyClick(&janela, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("silva"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qputenv("PATH", m_programas.path().toLocal8Bit() + ':' + m_pathOriginal);
        QTRY_VERIFY(janela.findChild<QMessageBox*>());
        auto* caixa = janela.findChild<QMessageBox*>();
        QVERIFY2(caixa->text().contains(mensagem), qPrintable(caixa->text()));
        QVERIFY(!QFile::exists(registroDeAbertura()));
        caixa->accept();
    }

    void exportar()
    {
        RawNames::writeFile(
            m_pasta.caminho("formula.DGR"),
            RecordFiles::recordBytes({{"Nome", QStringLiteral("=HYPERLINK(\"x\")")},
                                      {"Local", QStringLiteral("Salão, andar 2")}}));
        JanelaQuadro janela;
        mostrar(janela);
        janela.filtro().definirBusca(QStringLiteral("hyperlink"));
        const QString arquivo = m_programas.filePath(QStringLiteral("quadro.csv"));
        QCOMPARE(exportCsv(janela.filtro(), arquivo), QString());
        ::unlink(m_pasta.caminho("formula.DGR").constData());
        QFile csv(arquivo);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(
            QString::fromUtf8(csv.readAll()),
            QStringLiteral("Data,Horário,Cliente,Serviço,Telefone,Local,Arquivo\r\n"
                           ",,\"'=HYPERLINK(\"\"x\"\")\",,,\"Salão, andar 2\",formula.DGR\r\n"));
    }

    void imprimir()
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
        QVERIFY(printList(impressora, linhas, QStringLiteral("Quadro de Trabalhos")));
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

    // 10,000 files: the rows arrive in batches with the progress bar shown,
    // and the event loop keeps turning all the while.
    void pastaGrande()
    {
        QTemporaryDir grande;
        const QByteArray registro = RecordFiles::recordBytes(
            {{"Nome", QStringLiteral("Cliente")}, {"DataCerimonia", QStringLiteral("10/06/2025")}});
        for (int i = 0; i < 10000; ++i)
            QVERIFY(RawNames::writeFile(
                grande.path().toLocal8Bit() + "/c" + QByteArray::number(i) + ".DGR", registro));
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
        QSignalSpy lotes(&janela.loader(), &FolderLoader::batch);
        // A loop held up by the reading would tick once or twice at most.
        int tiques = 0;
        QTimer tique;
        tique.setInterval(5);
        connect(&tique, &QTimer::timeout, this, [&] { ++tiques; });
        tique.start();
        janela.abrirPasta(grande.path());
        QVERIFY(janela.findChild<QProgressBar*>()->isVisible());
        QVERIFY(fim.wait(60000));
        tique.stop();
        QCOMPARE(janela.modelo().rowCount(), 10000);
        QVERIFY(!janela.findChild<QProgressBar*>()->isVisible());
        QVERIFY2(lotes.count() > 10, qPrintable(QString::number(lotes.count())));
        QVERIFY2(tiques >= 5, qPrintable(QString::number(tiques)));
    }
};

QTEST_MAIN(TstQuadroJanela)
#include "tst_quadro_janela.moc"
