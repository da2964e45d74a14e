#include "tests/support/core/ToolRunner.h"
#include "tests/support/data/RecordFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace RecordFiles;

namespace {

const ToolRunner dgr(TIPOLUX_DGR);

// A small RFC 4180 reader, to check that what export writes reads back.
QList<QStringList> lerCsv(const QString& texto)
{
    QList<QStringList> linhas;
    QStringList linha;
    QString campo;
    bool entreAspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreAspas) {
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"'))
                campo += texto[++i];
            else if (c == QLatin1Char('"'))
                entreAspas = false;
            else
                campo += c;
        } else if (c == QLatin1Char('"')) {
            entreAspas = true;
        } else if (c == QLatin1Char(',')) {
            linha << campo;
            campo.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < texto.size() &&
                   texto[i + 1] == QLatin1Char('\n')) {
            linha << campo;
            linhas << linha;
            linha.clear();
            campo.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    return linhas;
}

QStringList nomesDosSlots()
{
    QStringList nomes;
    for (const DescricaoSlot& slot : kSlots)
        nomes << QString::fromLatin1(slot.nome);
    return nomes;
}

const QString kCidade = QStringLiteral("São Paulo, \"Capital\"\nSP\r\nBrasil");

} // namespace

class TestDgrComandos : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString caminho(const QString& nome) const { return m_dir.filePath(nome); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeRecord(caminho(QStringLiteral("loja/JOAO.DGR")),
                            {{"Nome", QStringLiteral("João Conceição")},
                             {"Cidade", kCidade},
                             {"Servico", QStringLiteral("Convite de casamento")},
                             {"DataCerimonia", QStringLiteral("12/06/2026")},
                             {"Horario", QStringLiteral("19h30")},
                             {"CartaoInfoAdicional", QString(70, QChar(0xE7))}}));
        QVERIFY(writeRecord(caminho(QStringLiteral("loja/maria.dgr")),
                            {{"Nome", QStringLiteral("MARIA")},
                             {"Noiva", QStringLiteral("Ana Lúcia")},
                             {"Servico", QStringLiteral("Convite")},
                             {"DataCerimonia", QStringLiteral("1-2-26")},
                             {"Horario", QStringLiteral("18:00")}}));
        QVERIFY(writeRecord(
            caminho(QStringLiteral("loja/Cartao.DgR")),
            {{"Nome", QStringLiteral("Zé")}, {"Servico", QStringLiteral("Cartões de visita")}}));
        QVERIFY(writeFile(caminho(QStringLiteral("loja/VAZIO.DGR")), QByteArray()));
        QVERIFY(writeRecord(caminho(QStringLiteral("loja/NOTAS.TXT")),
                            {{"Nome", QStringLiteral("João fora")}}));
        QVERIFY(writeRecord(caminho(QStringLiteral("loja/.OCULTO.DGR")),
                            {{"Nome", QStringLiteral("João oculto")}}));
        QVERIFY(writeRecord(caminho(QStringLiteral("loja/2025/ANTIGO.DGR")),
                            {{"Nome", QStringLiteral("Joana")},
                             {"DataCerimonia", QStringLiteral("05.03.2026")},
                             {"Horario", QStringLiteral("10:00")}}));
        QVERIFY(writeFile(caminho(QStringLiteral("danificada/RUIM.DGR")), QByteArray(500, 'x')));
        QVERIFY(writeRecord(caminho(QStringLiteral("danificada/BOM.DGR")),
                            {{"Nome", QStringLiteral("Bom")}}));
    }

    void showPrintsEverySlotOnItsLine()
    {
        const ToolResult r = dgr.run({QStringLiteral("show"), QStringLiteral("loja/JOAO.DGR"),
                                      QStringLiteral("loja/VAZIO.DGR")},
                                     m_dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        const QStringList linhas = r.out.split(QLatin1Char('\n'));
        QCOMPARE(linhas.at(0), QStringLiteral("Arquivo: loja/JOAO.DGR"));
        QStringList esperadas;
        for (const QString& nome : nomesDosSlots())
            esperadas << nome + QStringLiteral(": ");
        esperadas[0] += QStringLiteral("João Conceição");
        esperadas[2] += QStringLiteral("São Paulo, \"Capital\"␊SP␍␊Brasil");
        esperadas[6] += QStringLiteral("Convite de casamento");
        esperadas[15] += QStringLiteral("12/06/2026");
        esperadas[16] += QStringLiteral("19h30");
        esperadas[24] += QString(70, QChar(0xE7));
        QCOMPARE(linhas.mid(1, kNumeroSlots), esperadas);
        QCOMPARE(linhas.mid(kNumeroSlots + 1),
                 QStringList({QString(), QStringLiteral("Arquivo: loja/VAZIO.DGR"),
                              QStringLiteral("(vazio: o arquivo não guarda nenhum registro)"),
                              QString()}));
    }

    void showJsonHasEverySlotInRecordOrder()
    {
        const ToolResult r =
            dgr.run({QStringLiteral("show"), QStringLiteral("--json"),
                     QStringLiteral("loja/JOAO.DGR"), QStringLiteral("loja/VAZIO.DGR")},
                    m_dir.path());
        QCOMPARE(r.exitCode, 0);
        const QStringList linhas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 2);

        QJsonParseError erro;
        const QJsonObject joao = QJsonDocument::fromJson(linhas[0].toUtf8(), &erro).object();
        QCOMPARE(erro.error, QJsonParseError::NoError);
        QCOMPARE(joao.value(QStringLiteral("file")).toString(), QStringLiteral("loja/JOAO.DGR"));
        QCOMPARE(joao.value(QStringLiteral("Nome")).toString(), QStringLiteral("João Conceição"));
        QCOMPARE(joao.value(QStringLiteral("Cidade")).toString(), kCidade);
        QCOMPARE(joao.value(QStringLiteral("empty")).toBool(true), false);
        for (const QString& nome : nomesDosSlots())
            QVERIFY2(joao.value(nome).isString(), qPrintable(nome));
        QVERIFY(linhas[0].startsWith(QStringLiteral("{\"file\": \"loja/JOAO.DGR\", \"Nome\": ")));

        const QJsonObject vazio = QJsonDocument::fromJson(linhas[1].toUtf8()).object();
        QCOMPARE(vazio.value(QStringLiteral("empty")).toBool(false), true);
        QCOMPARE(vazio.value(QStringLiteral("Nome")).toString(QStringLiteral("?")), QString());
    }

    // One bad file among good ones: the others are still shown, the bad one
    // is named with its reason on standard error, and the exit code says so.
    void badFilesAreReportedAndTheRestGoesOn_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("damaged") << QStringLiteral("danificada/RUIM.DGR")
                                 << QStringLiteral(
                                        "arquivo danificado: 500 bytes, um registro tem 1212");
        QTest::newRow("missing") << QStringLiteral("loja/NENHUM.DGR")
                                 << QStringLiteral("não existe");
        QTest::newRow("folder") << QStringLiteral("loja") << QStringLiteral("é uma pasta");
    }
    void badFilesAreReportedAndTheRestGoesOn()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, motivo);
        const ToolResult r = dgr.run(
            {QStringLiteral("show"), arquivo, QStringLiteral("danificada/BOM.DGR")}, m_dir.path());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("tipolux-dgr: %1: %2\n").arg(arquivo, motivo));
        QVERIFY(r.out.startsWith(QStringLiteral("Arquivo: danificada/BOM.DGR\nNome: Bom\n")));
    }

    // A file the user may not write is still read: the tool never writes.
    void readOnlyFileIsShown()
    {
        const QString arquivo = caminho(QStringLiteral("somente-leitura/LEITURA.DGR"));
        QVERIFY(writeRecord(arquivo, {{"Nome", QStringLiteral("Leitura")}}));
        QVERIFY(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::ReadGroup));
        const ToolResult r = dgr.run({QStringLiteral("show"), arquivo}, m_dir.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("\nNome: Leitura\n")));
    }

    void exportWritesOneCsvRowPerDataFile_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QStringList>("arquivos");
        const QStringList pastaDeCima{
            QStringLiteral("loja/Cartao.DgR"), QStringLiteral("loja/JOAO.DGR"),
            QStringLiteral("loja/VAZIO.DGR"), QStringLiteral("loja/maria.dgr")};
        QTest::newRow("folder only") << QStringList() << pastaDeCima;
        QTest::newRow("recursive")
            << QStringList{QStringLiteral("--recursive")}
            << pastaDeCima + QStringList{QStringLiteral("loja/2025/ANTIGO.DGR")};
    }
    void exportWritesOneCsvRowPerDataFile()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QStringList, arquivos);
        const ToolResult r = dgr.run(QStringList{QStringLiteral("export")} + opcoes +
                                         QStringList{QStringLiteral("loja")},
                                     m_dir.path());
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.endsWith(QStringLiteral("\r\n")));
        const QList<QStringList> linhas = lerCsv(r.out);
        QCOMPARE(linhas.value(0), QStringList{QStringLiteral("file")} + nomesDosSlots() +
                                      QStringList{QStringLiteral("file_bytes")});
        QStringList nomes;
        for (const QStringList& linha : linhas.mid(1)) {
            QCOMPARE(linha.size(), 2 + kNumeroSlots);
            nomes << linha.first();
        }
        QCOMPARE(nomes, arquivos);

        const QStringList joao = linhas.at(1 + arquivos.indexOf(QStringLiteral("loja/JOAO.DGR")));
        QCOMPARE(joao.at(1), QStringLiteral("João Conceição"));
        QCOMPARE(joao.at(3), kCidade);
        QCOMPARE(joao.at(25), QString(70, QChar(0xE7)));
        const QStringList vazio = linhas.at(1 + arquivos.indexOf(QStringLiteral("loja/VAZIO.DGR")));
        QCOMPARE(vazio.mid(1, kNumeroSlots), QStringList(kNumeroSlots, QString()));
    }

    void exportSkipsDamagedFilesAndSaysSo()
    {
        const QString saida = caminho(QStringLiteral("saida/clientes.csv"));
        QDir().mkpath(caminho(QStringLiteral("saida")));
        const ToolResult r = dgr.run({QStringLiteral("export"), QStringLiteral("-o"), saida,
                                      QStringLiteral("danificada"), QStringLiteral("nao-existe")},
                                     m_dir.path());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, QStringLiteral("tipolux-dgr: danificada/RUIM.DGR: arquivo danificado: 500 "
                                       "bytes, um registro tem 1212\n"
                                       "tipolux-dgr: nao-existe: não existe\n"));
        QFile arquivo(saida);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QList<QStringList> linhas = lerCsv(QString::fromUtf8(arquivo.readAll()));
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[1].mid(0, 2),
                 QStringList({QStringLiteral("danificada/BOM.DGR"), QStringLiteral("Bom")}));
    }

    void exportToAnUnwritablePlaceFails()
    {
        const ToolResult r = dgr.run({QStringLiteral("export"), QStringLiteral("-o"),
                                      QStringLiteral("sem-pasta/x.csv"), QStringLiteral("loja")},
                                     m_dir.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.startsWith(QStringLiteral("tipolux-dgr: sem-pasta/x.csv: ")));
        QVERIFY(!QFile::exists(caminho(QStringLiteral("sem-pasta/x.csv"))));
    }

    void findIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("linhas");
        QTest::newRow("no accents typed")
            << QStringLiteral("joao") << QStringLiteral("loja/JOAO.DGR: Nome: João Conceição\n");
        QTest::newRow("accents typed, none stored")
            << QStringLiteral("MÁRIA") << QStringLiteral("loja/maria.dgr: Nome: MARIA\n");
        QTest::newRow("cedilla") << QStringLiteral("conceicao")
                                 << QStringLiteral("loja/JOAO.DGR: Nome: João Conceição\n");
        QTest::newRow("several slots and files")
            << QStringLiteral("convite")
            << QStringLiteral("loja/JOAO.DGR: Servico: Convite de casamento\n"
                              "loja/maria.dgr: Servico: Convite\n");
        QTest::newRow("line break shown in place")
            << QStringLiteral("capital")
            << QStringLiteral("loja/JOAO.DGR: Cidade: São Paulo, \"Capital\"␊SP␍␊Brasil\n");
        QTest::newRow("none") << QStringLiteral("Joana") << QString();
        QTest::newRow("recursive needed") << QStringLiteral("antigo") << QString();
    }
    void findIgnoresCaseAndAccents()
    {
        QFETCH(QString, texto);
        QFETCH(QString, linhas);
        const ToolResult r =
            dgr.run({QStringLiteral("find"), texto, QStringLiteral("loja")}, m_dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, linhas);
        if (linhas.isEmpty())
            QCOMPARE(r.err,
                     QStringLiteral("tipolux-dgr: nenhum arquivo contém \"%1\".\n").arg(texto));
    }

    // The board's rule: every word somewhere, in any order; a telephone by
    // its digits; a file by its name, never by its folder's.
    void findFindsWhatTheBoardFinds_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("linhas");
        QTest::newRow("words apart, in another order")
            << QStringLiteral("silva joao")
            << QStringLiteral("clientes/Silva.DGR: Nome: João da Silva\n");
        QTest::newRow("words in two fields")
            << QStringLiteral("joao niteroi")
            << QStringLiteral("clientes/Silva.DGR: Nome: João da Silva\n"
                              "clientes/Silva.DGR: Cidade: Niterói\n");
        QTest::newRow("telephone by its digits")
            << QStringLiteral("987654321")
            << QStringLiteral("clientes/Silva.DGR: Contato: (21) 98765-4321\n");
        QTest::newRow("telephone typed with a slash")
            << QStringLiteral("21/98765-4321")
            << QStringLiteral("clientes/Silva.DGR: Contato: (21) 98765-4321\n");
        QTest::newRow("telephone with other punctuation")
            << QStringLiteral("(21)98765.4321")
            << QStringLiteral("clientes/Silva.DGR: Contato: (21) 98765-4321\n");
        QTest::newRow("by the file's name")
            << QStringLiteral("silva.dgr")
            << QStringLiteral("clientes/Silva.DGR: arquivo: clientes/Silva.DGR\n");
        QTest::newRow("one word missing") << QStringLiteral("joao santos") << QString();
        QTest::newRow("not by the folder") << QStringLiteral("clientes") << QString();
    }
    void findFindsWhatTheBoardFinds()
    {
        QFETCH(QString, texto);
        QFETCH(QString, linhas);
        QTemporaryDir pasta;
        QVERIFY(writeRecord(pasta.filePath(QStringLiteral("clientes/Silva.DGR")),
                            {{"Nome", QStringLiteral("João da Silva")},
                             {"Cidade", QStringLiteral("Niterói")},
                             {"Contato", QStringLiteral("(21) 98765-4321")}}));
        const ToolResult r =
            dgr.run({QStringLiteral("find"), texto, QStringLiteral("clientes")}, pasta.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, linhas);
    }

    void agendaListsSoonestFirstAndKeepsUnreadableDates()
    {
        QTemporaryDir pasta;
        const auto job = [&](const QString& nome, const QString& data, const QString& hora) {
            return writeRecord(pasta.filePath(nome),
                               {{"Nome", nome.section(QLatin1Char('.'), 0, 0)},
                                {"Servico", QStringLiteral("Convite")},
                                {"DataCerimonia", data},
                                {"Horario", hora}});
        };
        QVERIFY(
            job(QStringLiteral("Tarde.DGR"), QStringLiteral("10/03/2026"), QStringLiteral("20h")));
        QVERIFY(
            job(QStringLiteral("Manha.DGR"), QStringLiteral("10.3.26"), QStringLiteral("9:30")));
        QVERIFY(job(QStringLiteral("SemHora.DGR"), QStringLiteral("10-03-2026"), QString()));
        QVERIFY(
            job(QStringLiteral("Cedo.DGR"), QStringLiteral("2/3/2026"), QStringLiteral("21:00")));
        QVERIFY(job(QStringLiteral("Depois.DGR"), QStringLiteral("01/04/2026"),
                    QStringLiteral("10:00")));
        QVERIFY(job(QStringLiteral("Passado.DGR"), QStringLiteral("28/02/2026"),
                    QStringLiteral("10:00")));
        QVERIFY(job(QStringLiteral("Ilegivel.DGR"), QStringLiteral("31/02/2026"),
                    QStringLiteral("10:00")));
        QVERIFY(job(QStringLiteral("Texto.DGR"), QStringLiteral("sábado"), QString()));
        QVERIFY(job(QStringLiteral("Cartao.DGR"), QString(), QString()));

        const ToolResult r = dgr.run({QStringLiteral("agenda"), QStringLiteral("--from"),
                                      QStringLiteral("01/03/2026"), QStringLiteral(".")},
                                     pasta.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QStringLiteral("Trabalhos a partir de 01/03/2026:\n"
                                       "02/03/2026  21:00  Cedo     Convite  ./Cedo.DGR\n"
                                       "10/03/2026  9:30   Manha    Convite  ./Manha.DGR\n"
                                       "10/03/2026  20h    Tarde    Convite  ./Tarde.DGR\n"
                                       "10/03/2026         SemHora  Convite  ./SemHora.DGR\n"
                                       "01/04/2026  10:00  Depois   Convite  ./Depois.DGR\n"
                                       "\n"
                                       "Trabalhos com data que não pôde ser lida:\n"
                                       "31/02/2026  10:00  Ilegivel  Convite  ./Ilegivel.DGR\n"
                                       "sábado             Texto     Convite  ./Texto.DGR\n"));

        const ToolResult semana = dgr.run({QStringLiteral("agenda"), QStringLiteral("--from"),
                                           QStringLiteral("02/03/2026"), QStringLiteral("--days"),
                                           QStringLiteral("8"), QStringLiteral(".")},
                                          pasta.path());
        QCOMPARE(semana.exitCode, 0);
        QVERIFY(
            semana.out.startsWith(QStringLiteral("Trabalhos de 02/03/2026 a 09/03/2026:\n"
                                                 "02/03/2026  21:00  Cedo  Convite  ./Cedo.DGR\n"
                                                 "\nTrabalhos com data que não pôde ser lida:\n")));
    }

    // A counter whose desktop is in another language: the date its calendar
    // wrote in the machine's short format is the same day in the agenda, and
    // a Brazilian date from another machine still reads.
    void agendaReadsTheCalendarsDateInTheMachinesLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("escrita");
        QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8") << QStringLiteral("3/7/28");
        QTest::newRow("sv_SE") << QStringLiteral("sv_SE.UTF-8") << QStringLiteral("2028-03-07");
        QTest::newRow("de_DE") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("07.03.28");
        QTest::newRow("ja_JP") << QStringLiteral("ja_JP.UTF-8") << QStringLiteral("2028/03/07");
        QTest::newRow("pt_BR") << QStringLiteral("pt_BR.UTF-8") << QStringLiteral("07/03/2028");
        QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("07/03/2028");
    }
    void agendaReadsTheCalendarsDateInTheMachinesLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, escrita);
        QTemporaryDir pasta;
        QVERIFY(writeRecord(pasta.filePath(QStringLiteral("Daqui.DGR")),
                            {{"Nome", QStringLiteral("Daqui")}, {"DataCerimonia", escrita}}));
        QVERIFY(writeRecord(
            pasta.filePath(QStringLiteral("DeFora.DGR")),
            {{"Nome", QStringLiteral("DeFora")}, {"DataCerimonia", QStringLiteral("25/12/2028")}}));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const QString& nome : ambiente.keys())
            if (nome == QLatin1String("LANG") || nome.startsWith(QLatin1String("LC_")))
                ambiente.remove(nome);
        ambiente.insert(QStringLiteral("LANG"), locale);
        const ToolResult r = ToolRunner(dgr.program())
                                 .withEnvironment(ambiente)
                                 .run({QStringLiteral("agenda"), QStringLiteral("--from"),
                                       QStringLiteral("01/03/2028"), QStringLiteral(".")},
                                      pasta.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Trabalhos a partir de 01/03/2028:\n"
                                       "07/03/2028    Daqui     ./Daqui.DGR\n"
                                       "25/12/2028    DeFora    ./DeFora.DGR\n"));
    }

    void agendaRefusesBadOptionValues_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::newRow("impossible date")
            << QStringList{QStringLiteral("--from"), QStringLiteral("31/02/2026")};
        QTest::newRow("not a date")
            << QStringList{QStringLiteral("--from"), QStringLiteral("amanhã")};
        QTest::newRow("zero days") << QStringList{QStringLiteral("--days"), QStringLiteral("0")};
        QTest::newRow("days not a number")
            << QStringList{QStringLiteral("--days"), QStringLiteral("sete")};
    }
    void agendaRefusesBadOptionValues()
    {
        QFETCH(QStringList, opcoes);
        const ToolResult r = dgr.run(QStringList{QStringLiteral("agenda")} + opcoes +
                                         QStringList{QStringLiteral("loja")},
                                     m_dir.path());
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY(r.err.contains(opcoes.last()));
        QVERIFY(r.err.contains(QStringLiteral("tipolux-dgr agenda --help")));
    }

    void checkTellsEachKindOfFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("veredito");
        QTest::addColumn<int>("codigo");
        const QByteArray registro = recordBytes({{"Nome", QStringLiteral("Maria")}});
        QByteArray comprimentoGrande = registro;
        comprimentoGrande[102] = char(41); // Cidade holds at most 40
        QByteArray noLimite = registro;
        noLimite[102] = char(40);
        QTest::newRow("empty") << QByteArray() << QStringLiteral("vazio") << 0;
        QTest::newRow("sound") << registro << QStringLiteral("íntegro") << 0;
        QTest::newRow("length at the width") << noLimite << QStringLiteral("íntegro") << 0;
        QTest::newRow("one byte") << QByteArray(1, 'x')
                                  << QStringLiteral(
                                         "arquivo danificado: 1 bytes, um registro tem 1212")
                                  << 1;
        QTest::newRow("one short")
            << registro.left(1211)
            << QStringLiteral("arquivo danificado: 1211 bytes, um registro tem 1212") << 1;
        // The window program reads the first 1212 bytes and is sound with
        // the rest, which its next save drops.
        QTest::newRow("longer")
            << registro + QByteArray(88, 'x')
            << QStringLiteral("íntegro; 88 bytes depois do registro, que a próxima gravação "
                              "descartará")
            << 0;
        QTest::newRow("one byte longer")
            << registro + QByteArray(1, 'x')
            << QStringLiteral("íntegro; 1 byte depois do registro, que a próxima gravação "
                              "descartará")
            << 0;
        QTest::newRow("length byte too large")
            << comprimentoGrande
            << QStringLiteral("o campo Cidade diz ter 41 caracteres, mas cabem 40") << 1;
        QTest::newRow("longer and length byte too large")
            << comprimentoGrande + QByteArray(1, 'x')
            << QStringLiteral("o campo Cidade diz ter 41 caracteres, mas cabem 40; "
                              "1 byte depois do registro, que a próxima gravação descartará")
            << 1;
    }
    void checkTellsEachKindOfFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, veredito);
        QFETCH(int, codigo);
        QVERIFY(writeFile(caminho(QStringLiteral("conferir/X.DGR")), bytes));
        const ToolResult r = dgr.run({QStringLiteral("check"), QStringLiteral("conferir/X.DGR"),
                                      QStringLiteral("danificada/BOM.DGR")},
                                     m_dir.path());
        QCOMPARE(r.out,
                 QStringLiteral("conferir/X.DGR: %1\ndanificada/BOM.DGR: íntegro\n").arg(veredito));
        QCOMPARE(r.exitCode, codigo);
    }

    void checkReportsUnreadableFiles()
    {
        const ToolResult r = dgr.run({QStringLiteral("check"), QStringLiteral("loja/NENHUM.DGR"),
                                      QStringLiteral("loja/VAZIO.DGR")},
                                     m_dir.path());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QStringLiteral("loja/VAZIO.DGR: vazio\n"));
        QCOMPARE(r.err, QStringLiteral("tipolux-dgr: loja/NENHUM.DGR: não existe\n"));
    }

    void helpAndWrongUsageGiveTheirCodesAndTexts_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("inicioDaSaida");
        QTest::addColumn<QString>("trechoDosErros");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("Uso: tipolux-dgr COMANDO") << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("tipolux-dgr ") << QString();
        for (const char* comando : {"show", "export", "find", "agenda", "check"})
            QTest::addRow("%s --help", comando)
                << QStringList{QString::fromLatin1(comando), QStringLiteral("-h")} << 0
                << QStringLiteral("Uso: tipolux-dgr %1 [opções] ").arg(QLatin1String(comando))
                << QString();
        QTest::newRow("no command")
            << QStringList() << 2 << QString() << QStringLiteral("falta o comando");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("listar")} << 2 << QString()
                                         << QStringLiteral("comando desconhecido: \"listar\"");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("export"), QStringLiteral("--todas"),
                           QStringLiteral("loja")}
            << 2 << QString() << QStringLiteral("Opção desconhecida 'todas'");
        QTest::newRow("missing value")
            << QStringList{QStringLiteral("export"), QStringLiteral("loja"), QStringLiteral("-o")}
            << 2 << QString() << QStringLiteral("'-o'");
        QTest::newRow("no files") << QStringList{QStringLiteral("show")} << 2 << QString()
                                  << QStringLiteral("faltam argumentos");
        QTest::newRow("find without folder")
            << QStringList{QStringLiteral("find"), QStringLiteral("joao")} << 2 << QString()
            << QStringLiteral("faltam argumentos");
        QTest::newRow("find empty text")
            << QStringList{QStringLiteral("find"), QString(), QStringLiteral("loja")} << 2
            << QString() << QStringLiteral("o texto procurado está vazio");
    }
    void helpAndWrongUsageGiveTheirCodesAndTexts()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, inicioDaSaida);
        QFETCH(QString, trechoDosErros);
        const ToolResult r = dgr.run(argumentos, m_dir.path());
        QCOMPARE(r.exitCode, codigo);
        QVERIFY2(r.out.startsWith(inicioDaSaida), qPrintable(r.out));
        if (inicioDaSaida.isEmpty())
            QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(trechoDosErros), qPrintable(r.err));
        if (trechoDosErros.isEmpty())
            QCOMPARE(r.err, QString());
    }
};

QTEST_GUILESS_MAIN(TestDgrComandos)
#include "tst_dgr_comandos.moc"
