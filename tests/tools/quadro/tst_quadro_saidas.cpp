#include "tests/support/core/PdfText.h"
#include "tests/support/core/ToolRunner.h"
#include "tests/tools/quadro/WindowBench.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QXmlStreamReader>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kPlanilha = QStringLiteral("CSV para planilha (ponto e vírgula) (*.csv)");
const QString kVirgulas = QStringLiteral("CSV separado por vírgulas (*.csv)");

// One cell of a sheet as the spreadsheet took it: the kind of value
// ("string", "date", "float"...), a date's value and the text shown.
struct Celula {
    QString tipo;
    QString data;
    QString texto;
};

// The first sheet of a flat OpenDocument spreadsheet, row by row.
QList<QList<Celula>> lerPlanilha(const QString& fods)
{
    QFile arquivo(fods);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&arquivo);
    QList<QList<Celula>> linhas;
    Celula celula;
    int repetida = 0;
    bool naCelula = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"table-row") {
            linhas.append(QList<Celula>());
        } else if (xml.isStartElement() && xml.name() == u"table-cell") {
            naCelula = true;
            celula = {xml.attributes().value("office:value-type").toString(),
                      xml.attributes().value("office:date-value").toString(),
                      {}};
            // Trailing empty cells come as one repeated cell.
            repetida =
                qMin(16, qMax(1, xml.attributes().value("table:number-columns-repeated").toInt()));
        } else if (naCelula && xml.isStartElement() && xml.name() == u"p") {
            // The text shown, with the file's own indentation left out.
            celula.texto += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement() && xml.name() == u"table-cell") {
            naCelula = false;
            for (int i = 0; i < repetida; ++i)
                linhas.last().append(celula);
        } else if (xml.isEndElement() && xml.name() == u"table") {
            break;
        }
    }
    return linhas;
}

} // namespace

// What the board writes out: the tables for spreadsheets in both forms, of
// the shown columns or of all 25 fields, read back also by LibreOffice; and
// the printed list, read back from the PDF.
class TestQuadroSaidas : public WindowBench {
    Q_OBJECT

    // Exports with the command's key into the file and kind of file given,
    // and returns what the dialog was asked.
    FileChooser::Question exportar(JanelaQuadro& janela, const QKeySequence& tecla,
                                   const QString& arquivo, const QString& filtro)
    {
        FileChooser::Question perguntado;
        const FileChooserAnswerer resposta([&](const FileChooser::Question& pergunta) {
            perguntado = pergunta;
            return std::optional<FileChooser::Answer>({arquivo, filtro});
        });
        QTest::keySequence(alvoDasTeclas(janela), tecla);
        return perguntado;
    }

    // Prints the list with Ctrl+P into the PDF file given.
    static void imprimirEmPdf(JanelaQuadro& janela, const QString& pdf)
    {
        const PrintDialogResponder resposta([&](QPrintDialog& dialogo) {
            dialogo.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialogo.printer()->setOutputFileName(pdf);
            return true;
        });
        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_P, Qt::ControlModifier);
    }

    // The printed text in the order it was drawn, white space left out: each
    // cell is drawn in one piece, so it holds a cell whole, its wrapped lines
    // one after the other.
    static QString textoCorrido(const QString& pdf)
    {
        QString corrido = QString::fromUtf8(PdfText::output(
            QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}));
        corrido.remove(QRegularExpression(QStringLiteral("\\s")));
        return corrido;
    }

    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { setUpBench(); }
    void init() { resetBench(); }

    void theTableIsWrittenAsSpreadsheetsReadIt_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<bool>("todosOsCampos");
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QByteArray>("esperado");
        QTest::addColumn<QString>("dito");
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("planilha, colunas mostradas")
            << kPlanilha << false << "silva"
            << bom +
                   QStringLiteral("Data;Horário;Cliente;Serviço;Telefone;Local;Arquivo;Problema\r\n"
                                  "2025-06-10;19h30;João da Silva;Convite de Casamento;"
                                  "(11) 5555-1234;Igreja Matriz;hoje.DGR;\r\n")
                       .toUtf8()
            << "1 trabalhos exportados";
        // A date that is no date stays as typed; a separator inside a text
        // puts it in quotes.
        QTest::newRow("vírgulas, colunas mostradas")
            << kVirgulas << false << "carlos"
            << QByteArray(
                   "Data,Hor\xc3\xa1rio,Cliente,Servi\xc3\xa7o,Telefone,Local,Arquivo,Problema\r\n"
                   "31/02/2025,,Carlos,,,,ilegivel.DGR,\r\n")
            << "1 trabalhos exportados";
        QStringList campos(kNumeroSlots + 1);
        campos[0] = m_pasta.dir.filePath("hoje.DGR");
        campos[1 + SlotNome] = QStringLiteral("João da Silva");
        campos[1 + SlotServico] = QStringLiteral("Convite de Casamento");
        campos[1 + SlotContato] = QStringLiteral("(11) 5555-1234");
        campos[1 + SlotDataCerimonia] = QStringLiteral("2025-06-10");
        campos[1 + SlotHorario] = QStringLiteral("19h30");
        campos[1 + SlotLocal] = QStringLiteral("Igreja Matriz");
        QStringList cabecalho{QStringLiteral("file")};
        for (const DescricaoSlot& slot : kSlots)
            cabecalho.append(QString::fromLatin1(slot.nome));
        QTest::newRow("planilha, todos os campos")
            << kPlanilha << true << "silva"
            << bom + (cabecalho.join(u';') + "\r\n" + campos.join(u';') + "\r\n").toUtf8()
            << "1 trabalhos exportados";
        // As "tipolux-dgr export" does, a damaged file is left out, and said.
        QTest::newRow("todos os campos, arquivo danificado")
            << kVirgulas << true << "700 bytes" << (cabecalho.join(u',') + "\r\n").toUtf8()
            << "0 trabalhos exportados para %1; 1 arquivo com problema ficou de fora";
    }

    // The rows the search leaves, in the columns shown or all 25 fields,
    // as a spreadsheet set for Brazil reads them (semicolons, a byte-order
    // mark) or as plain comma-separated values.
    void theTableIsWrittenAsSpreadsheetsReadIt()
    {
        QFETCH(QString, filtro);
        QFETCH(bool, todosOsCampos);
        QFETCH(QString, procura);
        QFETCH(QByteArray, esperado);
        QFETCH(QString, dito);
        JanelaQuadro janela;
        mostrar(janela);
        procurar(janela, procura);
        QCOMPARE(janela.filtro().rowCount(), 1);
        const QString arquivo = m_programas.filePath(QStringLiteral("planilha.csv"));
        const FileChooser::Question pergunta = exportar(
            janela,
            QKeySequence(todosOsCampos ? QStringLiteral("Ctrl+Shift+E") : QStringLiteral("Ctrl+E")),
            arquivo, filtro);
        QCOMPARE(pergunta.filters, (QStringList{kPlanilha, kVirgulas}));
        QCOMPARE(conteudo(arquivo), esperado);
        QVERIFY2(janela.statusBar()->currentMessage().startsWith(dito.arg(arquivo)),
                 qPrintable(janela.statusBar()->currentMessage()));
        QFile::remove(arquivo);
    }

    // The table is saved as every file the programs write whole: a table
    // with a second name is written over in place, so both names hold the
    // new rows; a pipe is written into and stays a pipe, and one that
    // nobody reads is refused. A failed save names its reason in Portuguese.
    void theTableIsSavedAsEveryWholeFileIs()
    {
        JanelaQuadro janela;
        mostrar(janela);
        procurar(janela, QStringLiteral("carlos"));
        const QString arquivo = m_programas.filePath(QStringLiteral("ligada.csv"));
        const QString outroNome = m_programas.filePath(QStringLiteral("outro-nome.csv"));
        QVERIFY(RawNames::writeFile(QFile::encodeName(arquivo), "antiga\r\n"));
        QVERIFY(::link(QFile::encodeName(arquivo).constData(),
                       QFile::encodeName(outroNome).constData()) == 0);
        exportar(janela, QKeySequence(QStringLiteral("Ctrl+E")), arquivo, kVirgulas);
        const QByteArray tabela = conteudo(arquivo);
        QVERIFY2(tabela.contains("Carlos"), tabela.constData());
        QCOMPARE(conteudo(outroNome), tabela);
        QFile::remove(arquivo);
        QFile::remove(outroNome);

        const QString cano = m_programas.filePath(QStringLiteral("cano"));
        QVERIFY(::mkfifo(QFile::encodeName(cano).constData(), 0600) == 0);
        // The reading end opened first, without waiting: the table is small
        // enough for the pipe to hold it whole.
        const int leitor = ::open(QFile::encodeName(cano).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(leitor >= 0);
        exportar(janela, QKeySequence(QStringLiteral("Ctrl+E")), cano, kVirgulas);
        QByteArray lido(4096, '\0');
        const ssize_t quantos = ::read(leitor, lido.data(), size_t(lido.size()));
        ::close(leitor);
        lido.truncate(quantos < 0 ? 0 : qsizetype(quantos));
        QVERIFY2(lido.contains("Carlos"), lido.constData());
        QVERIFY(QFileInfo::exists(cano) && !QFileInfo(cano).isFile());
        QCOMPARE(m_avisos, QStringList());

        // Nobody reads the pipe now: refused at once. Should the window
        // wait for a reader instead, one comes after a while, the table goes
        // into the pipe, and no warning is given.
        {
            std::mutex feito;
            std::condition_variable terminou;
            bool exportou = false;
            std::thread leitorAtrasado([&] {
                std::unique_lock trava(feito);
                if (terminou.wait_for(trava, std::chrono::seconds(10), [&] { return exportou; }))
                    return;
                const int tardio = ::open(QFile::encodeName(cano).constData(), O_RDONLY);
                char descarte[4096];
                while (::read(tardio, descarte, sizeof descarte) > 0) {
                }
                ::close(tardio);
            });
            exportar(janela, QKeySequence(QStringLiteral("Ctrl+E")), cano, kVirgulas);
            {
                const std::lock_guard trava(feito);
                exportou = true;
            }
            terminou.notify_one();
            leitorAtrasado.join();
        }
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY2(m_avisos.first().endsWith(QStringLiteral(
                     ": não é um arquivo comum: é um pipe nomeado (FIFO) que nenhum programa "
                     "está lendo")),
                 qPrintable(m_avisos.first()));
        m_avisos.clear();
        QFile::remove(cano);

        exportar(janela, QKeySequence(QStringLiteral("Ctrl+E")),
                 m_programas.filePath(QStringLiteral("nenhuma/planilha.csv")), kVirgulas);
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY2(m_avisos.first().endsWith(QStringLiteral(": não existe")),
                 qPrintable(m_avisos.first()));
    }

    void theDialogStartsOnTheLanguagesForm_data()
    {
        QTest::addColumn<QLocale>("idioma");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("português do Brasil")
            << QLocale(QLocale::Portuguese, QLocale::Brazil) << kPlanilha;
        QTest::newRow("português de Portugal")
            << QLocale(QLocale::Portuguese, QLocale::Portugal) << kPlanilha;
        QTest::newRow("inglês") << QLocale(QLocale::English, QLocale::UnitedStates) << kVirgulas;
    }

    // The dialog starts on the spreadsheet form where the language writes
    // decimals with a comma.
    void theDialogStartsOnTheLanguagesForm()
    {
        QFETCH(QLocale, idioma);
        QFETCH(QString, padrao);
        const QLocale antes;
        QLocale::setDefault(idioma);
        JanelaQuadro janela;
        mostrar(janela);
        for (const char* tecla : {"Ctrl+E", "Ctrl+Shift+E"}) {
            FileChooser::Question perguntado;
            const FileChooserAnswerer resposta([&](const FileChooser::Question& pergunta) {
                perguntado = pergunta;
                return std::optional<FileChooser::Answer>();
            });
            QTest::keySequence(alvoDasTeclas(janela), QKeySequence(QString::fromLatin1(tecla)));
            QCOMPARE(perguntado.selectedFilter, padrao);
        }
        QLocale::setDefault(antes);
    }

    void libreOfficeReadsTheTableInItsColumns_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("opcoes");
        // Separator, quote, UTF-8, first line, and the language the sheet is
        // set for: Brazilian Portuguese, or English for the comma file.
        QTest::newRow("planilha no Brasil") << kPlanilha << "59,34,76,1,,1046";
        QTest::newRow("vírgulas em inglês") << kVirgulas << "44,34,76,1,,1033";
    }

    // LibreOffice opens the exported table in its columns, with the dates
    // as dates and the telephones and odd dates as texts.
    void libreOfficeReadsTheTableInItsColumns()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, opcoes);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice is missing: LibreOffice's spreadsheet (Debian package "
                  "libreoffice-calc-nogui) is needed to open the exported table");
        JanelaQuadro janela;
        mostrar(janela);
        QTemporaryDir trabalho;
        const QString csv = trabalho.filePath(QStringLiteral("quadro.csv"));
        exportar(janela, QKeySequence(QStringLiteral("Ctrl+E")), csv, filtro);
        const ToolResult libre =
            ToolRunner(QFile::encodeName(soffice))
                .mergingErrors()
                .run({QStringLiteral("-env:UserInstallation=file://%1/perfil").arg(trabalho.path()),
                      QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:%1").arg(opcoes),
                      QStringLiteral("--convert-to"), QStringLiteral("fods"),
                      QStringLiteral("--outdir"), trabalho.path(), csv},
                     QString(), 120000);
        QVERIFY2(libre.finished, qPrintable(libre.summary()));
        const QList<QList<Celula>> linhas =
            lerPlanilha(trabalho.filePath(QStringLiteral("quadro.fods")));
        QVERIFY2(linhas.size() >= 11, qPrintable(libre.summary()));
        QStringList cabecalho;
        for (const Celula& c : linhas[0].mid(0, 8))
            cabecalho.append(c.texto);
        QCOMPARE(cabecalho, (QStringList{"Data", "Horário", "Cliente", "Serviço", "Telefone",
                                         "Local", "Arquivo", "Problema"}));
        QHash<QString, QList<Celula>> porArquivo;
        for (const QList<Celula>& linha : linhas.mid(1)) {
            if (linha.size() > ModeloTrabalhos::Arquivo)
                porArquivo.insert(linha[ModeloTrabalhos::Arquivo].texto, linha);
        }
        QCOMPARE(porArquivo.size(), 10);
        const QList<std::pair<const char*, const char*>> datas{
            {"hoje.DGR", "2025-06-10"}, {"semana.dgr", "2025-06-13"}, {"depois.Dgr", "2026-01-02"}};
        for (const auto& [arquivo, data] : datas) {
            const Celula& celula = porArquivo[arquivo].at(ModeloTrabalhos::Data);
            QCOMPARE(celula.tipo, QStringLiteral("date"));
            QVERIFY2(celula.data.startsWith(QLatin1String(data)), qPrintable(celula.data));
        }
        const Celula& impossivel = porArquivo["ilegivel.DGR"].at(ModeloTrabalhos::Data);
        QCOMPARE(impossivel.tipo, QStringLiteral("string"));
        QCOMPARE(impossivel.texto, QStringLiteral("31/02/2025"));
        const Celula& telefone = porArquivo["hoje.DGR"].at(ModeloTrabalhos::Telefone);
        QCOMPARE(telefone.tipo, QStringLiteral("string"));
        QCOMPARE(telefone.texto, QStringLiteral("(11) 5555-1234"));
        QCOMPARE(porArquivo["danificado.DGR"].at(ModeloTrabalhos::Problema).texto,
                 QStringLiteral("Arquivo danificado: 700 bytes, um registro tem 1212"));
    }

    void thePrintedListFitsItsColumnsAndMarksRowsInWords_data()
    {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<bool>("deitada");
        QTest::newRow("textos curtos, em pé")
            << "(22) 2733-1000" << QByteArray("longe.DGR") << false;
        // Long texts wrap between words and between numbers.
        QTest::newRow("nome longo com hífens, em pé")
            << "+55 (22) 92879-4410 / +55 (22) 2733-1000 / recado 2733-1001"
            << QByteArray("casamento-maria-conceicao-pecanha-e-joao-batista-da-silva-junior.DGR")
            << false;
        // A word that cannot be wrapped, too wide for the portrait page.
        QTest::newRow("nome de uma palavra só, deitada")
            << "+55 (22) 92879-4410 / +55 (22) 2733-1000 / recado 2733-1001"
            << QByteArray("CasamentoMariaConceicaoPecanhaJoaoBatistaDaSilvaJuniorJunho.DGR")
            << true;
    }

    // The printed list turns to landscape when its columns need it, cuts no
    // telephone or file name, and marks today's, this week's and the
    // damaged rows in words, with the reason.
    void thePrintedListFitsItsColumnsAndMarksRowsInWords()
    {
        QFETCH(QString, telefone);
        QFETCH(QByteArray, nome);
        QFETCH(bool, deitada);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed list back");
        RawNames::writeFile(
            m_pasta.caminho(nome),
            RecordFiles::recordBytes({{"Nome", QStringLiteral("Maria Peçanha")},
                                      {"Contato", telefone},
                                      {"DataCerimonia", QStringLiteral("12/07/2025")}}));
        JanelaQuadro janela;
        mostrar(janela);
        QTest::keyClick(alvoDasTeclas(janela), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(janela.filtro().rowCount(), 10);
        const QString pdf = m_programas.filePath(QStringLiteral("lista.pdf"));
        imprimirEmPdf(janela, pdf);
        ::unlink(m_pasta.caminho(nome).constData());

        const QStringList tamanho =
            PdfText::info(pdf, QStringLiteral("Page size")).split(QLatin1Char(' '));
        QVERIFY2(tamanho.size() >= 3, qPrintable(tamanho.join(u' ')));
        QCOMPARE(tamanho[0].toDouble() > tamanho[2].toDouble(), deitada);
        // The raw text holds each cell whole.
        const QString corrido = textoCorrido(pdf);
        for (const QString& inteiro :
             {telefone, QString::fromLatin1(nome),
              QStringLiteral("Arquivodanificado:700bytes,umregistrotem1212")}) {
            QString semEspacos = inteiro;
            semEspacos.remove(QLatin1Char(' '));
            QVERIFY2(corrido.contains(semEspacos), qPrintable(inteiro));
        }
        // The marks survive black-and-white paper: they are words.
        const QList<PdfText::Line> linhas = PdfText::lines(pdf, 72, {});
        const auto linhaCom = [&](const QString& texto) {
            for (const PdfText::Line& l : linhas)
                if (l.text.contains(texto))
                    return l.text;
            return QString();
        };
        QVERIFY2(linhaCom("hoje.DGR").startsWith("HOJE 10/06/2025 19h30 João"),
                 qPrintable(linhaCom("hoje.DGR")));
        QVERIFY2(linhaCom("Joãna.DGR").startsWith("SEMANA 11/06/2025 Joana"),
                 qPrintable(linhaCom("Joãna.DGR")));
        QVERIFY2(linhaCom("danificado.DGR").startsWith("PROBLEMA "),
                 qPrintable(linhaCom("danificado.DGR")));
        QVERIFY(!linhaCom("HOJE: trabalho de hoje").isEmpty());
        // A telephone that wraps does so between its numbers.
        for (const QString& numero : telefone.split(QLatin1Char('/')))
            QVERIFY2(!linhaCom(numero.trimmed()).isEmpty(), qPrintable(numero));
        QVERIFY(QFile::remove(pdf));
    }

    // On paper a row says what sets it apart also when the file's column is
    // not shown: a file with a problem or longer than a record is named
    // with its reason, and a past job a search found is marked PASSADO.
    void aPrintedRowSaysWhatSetsItApart_data()
    {
        QTest::addColumn<QString>("esperado"); // in the printed text, spaces left out
        QTest::newRow("danificado")
            << "PROBLEMA danificado.DGR: Arquivo danificado: 700 bytes, um registro tem 1212";
        QTest::newRow("vazio") << "PROBLEMA vazio.DGR: Arquivo vazio: ainda sem dados gravados";
        QTest::newRow("mais longo")
            << "20/06/2025 Longo longo.DGR: 1300 bytes: os 88 a mais não são do registro";
        QTest::newRow("passado") << "PASSADO 9/6/2025 Beatriz";
        QTest::newRow("legenda") << "PASSADO: trabalho que já passou, achado pela busca";
    }

    void aPrintedRowSaysWhatSetsItApart()
    {
        QFETCH(QString, esperado);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed list back");
        ajustes().setValue(QStringLiteral("proximos"), true);
        JanelaQuadro janela;
        mostrar(janela);
        tabela(janela)->columns().setShown(ModeloTrabalhos::Arquivo, false);
        procurar(janela, QStringLiteral("dgr"));
        QTRY_COMPARE(janela.filtro().rowCount(), 10);
        const QString pdf = m_programas.filePath(QStringLiteral("marcas.pdf"));
        imprimirEmPdf(janela, pdf);
        const QString corrido = textoCorrido(pdf);
        esperado.remove(QLatin1Char(' '));
        QVERIFY2(corrido.contains(esperado), qPrintable(corrido));
        QVERIFY(QFile::remove(pdf));
    }
};

QTEST_MAIN(TestQuadroSaidas)
#include "tst_quadro_saidas.moc"
