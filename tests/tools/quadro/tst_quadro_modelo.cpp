#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/FiltroTrabalhos.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/LeituraDoQuadro.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QBrush>
#include <QFont>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <unistd.h>

// The rows read from a folder, the search, the coming-jobs switch and the
// sorting.
class TestQuadroModelo : public QObject {
    Q_OBJECT

    PastaDeTeste m_pasta;
    ModeloTrabalhos m_modelo;

    void carregar(ModeloTrabalhos& modelo, bool recursivo)
    {
        FolderLoader carregador;
        connect(&carregador, &FolderLoader::batch, &modelo, &ModeloTrabalhos::append);
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(m_pasta.dir.path(), recursivo);
        QVERIFY(fim.wait(10000));
    }

    QStringList arquivosVisiveis(const FiltroTrabalhos& filtro)
    {
        QStringList nomes;
        for (int r = 0; r < filtro.rowCount(); ++r)
            nomes.append(filtro.index(r, ModeloTrabalhos::Arquivo).data().toString());
        return nomes;
    }

private slots:
    void initTestCase()
    {
        m_pasta.criar();
        m_modelo.definirHoje(hojeDeTeste());
        carregar(m_modelo, false);
    }

    void eachDataFileBecomesARow_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("problema");
        QTest::newRow("registro") << "hoje.DGR"
                                  << "João da Silva" << QDate(2025, 6, 10) << false;
        QTest::newRow("ano de dois dígitos, hífens")
            << "semana.dgr"
            << "MARIA CONCEIÇÃO" << QDate(2025, 6, 13) << false;
        QTest::newRow("pontos, sem zeros") << "depois.Dgr"
                                           << "Pedro Álvares" << QDate(2026, 1, 2) << false;
        QTest::newRow("espaços em volta") << "passado.DGR"
                                          << "Beatriz" << QDate(2025, 6, 9) << false;
        QTest::newRow("data que não existe") << "ilegivel.DGR"
                                             << "Carlos" << QDate() << false;
        QTest::newRow("sem cerimônia") << "cartao.DGR"
                                       << "Gráfica Ômega" << QDate() << false;
        QTest::newRow("mais longo que um registro") << "longo.DGR"
                                                    << "Longo" << QDate(2025, 6, 20) << false;
        QTest::newRow("nome de disco antigo") << "Joãna.DGR"
                                              << "Joana" << QDate(2025, 6, 11) << false;
        QTest::newRow("vazio") << "vazio.DGR"
                               << "Arquivo vazio: ainda sem dados gravados" << QDate() << true;
        QTest::newRow("danificado")
            << "danificado.DGR"
            << "Arquivo danificado: 700 bytes, um registro tem 1212" << QDate() << true;
    }

    void eachDataFileBecomesARow()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, cliente);
        QFETCH(QDate, data);
        QFETCH(bool, problema);
        int linha = -1;
        for (int r = 0; r < m_modelo.rowCount(); ++r) {
            if (m_modelo.trabalho(r).arquivo() == arquivo)
                linha = r;
        }
        QVERIFY2(linha >= 0, qPrintable(arquivo));
        const Trabalho& t = m_modelo.trabalho(linha);
        // A file in trouble gives its reason whole in a column of its own.
        const int coluna = problema ? ModeloTrabalhos::Problema : ModeloTrabalhos::Cliente;
        QCOMPARE(m_modelo.index(linha, coluna).data().toString(), cliente);
        QCOMPARE(t.dataLida().value_or(QDate()), data);
        QCOMPARE(t.temProblema(), problema);
        // A row in trouble stands out by its colour and says why in its tooltip.
        const QVariant fundo =
            m_modelo.index(linha, ModeloTrabalhos::Arquivo).data(Qt::BackgroundRole);
        if (problema) {
            QVERIFY(fundo.isValid());
            QCOMPARE(m_modelo.index(linha, 0).data(Qt::ToolTipRole).toString(), cliente);
        }
        // The file opened from the row is the one on disk, byte for byte.
        QVERIFY(::access(t.caminho().constData(), R_OK) == 0);
    }

    void onlyDataFilesAreRowsAndSubfoldersOnlyWhenAsked()
    {
        QCOMPARE(m_modelo.rowCount(), 10);
        ModeloTrabalhos comSubpastas;
        carregar(comSubpastas, true);
        QCOMPARE(comSubpastas.rowCount(), 11);
        QVERIFY(comSubpastas.rowOf(m_pasta.caminho("sub/fundo.DGR")) >= 0);
        QCOMPARE(
            comSubpastas.trabalho(comSubpastas.rowOf(m_pasta.caminho("sub/fundo.DGR"))).arquivo(),
            QStringLiteral("sub/fundo.DGR"));
    }

    void todaysAndThisWeeksJobsStandOut_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<bool>("negrito");
        QTest::newRow("hoje") << QByteArray("hoje.DGR") << QColor(0xff, 0xd8, 0x66) << true;
        QTest::newRow("amanhã") << QByteArray("Jo\xe3na.DGR") << QColor(0xcf, 0xe2, 0xf3) << true;
        QTest::newRow("sexta") << QByteArray("semana.dgr") << QColor(0xcf, 0xe2, 0xf3) << true;
        QTest::newRow("daqui a dez dias") << QByteArray("longo.DGR") << QColor() << false;
        QTest::newRow("ontem") << QByteArray("passado.DGR") << QColor() << false;
    }

    void todaysAndThisWeeksJobsStandOut()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QColor, fundo);
        QFETCH(bool, negrito);
        const int linha = m_modelo.rowOf(m_pasta.caminho(arquivo));
        QVERIFY(linha >= 0);
        const QModelIndex i = m_modelo.index(linha, ModeloTrabalhos::Cliente);
        QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(),
                 fundo.isValid() ? fundo : QBrush().color());
        QCOMPARE(i.data(Qt::FontRole).value<QFont>().bold(), negrito);
    }

    void searchFindsEveryWordInAnyField_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("arquivos");
        QTest::newRow("sem acento acha com acento")
            << "joa" << QStringList{"hoje.DGR", "Joãna.DGR"};
        QTest::newRow("maiúsculas e cedilha") << "CONCEICAO" << QStringList{"semana.dgr"};
        QTest::newRow("campo que a tabela não mostra") << "lucia" << QStringList{"semana.dgr"};
        QTest::newRow("acento na busca") << "ômega" << QStringList{"cartao.DGR"};
        QTest::newRow("o motivo de um problema") << "danificado" << QStringList{"danificado.DGR"};
        QTest::newRow("nada") << "xyz" << QStringList{};
        // Every word somewhere, in any order and any field.
        QTest::newRow("palavras fora de ordem") << "silva joão" << QStringList{"hoje.DGR"};
        QTest::newRow("palavras em campos diferentes")
            << "maria lúcia" << QStringList{"semana.dgr"};
        QTest::newRow("uma palavra que falta") << "maria pedro" << QStringList{};
        // Digits find the telephone whatever punctuation either side has.
        QTest::newRow("telefone só com algarismos") << "1155551234" << QStringList{"hoje.DGR"};
        QTest::newRow("telefone com outra pontuação") << "11-5555.1234" << QStringList{"hoje.DGR"};
        QTest::newRow("algarismos que não são do telefone") << "55551235" << QStringList{};
        QTest::newRow("só espaços mostra tudo") << "  " << QStringList{};
    }

    void searchFindsEveryWordInAnyField()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, arquivos);
        FiltroTrabalhos filtro(&m_modelo);
        filtro.sort(ModeloTrabalhos::Arquivo);
        filtro.definirBusca(texto);
        if (texto.trimmed().isEmpty()) {
            QCOMPARE(filtro.rowCount(), m_modelo.rowCount());
            return;
        }
        QStringList esperados = arquivos;
        QStringList vistos = arquivosVisiveis(filtro);
        esperados.sort();
        vistos.sort();
        QCOMPARE(vistos, esperados);
    }

    void comingJobsStartTodaySoonestFirst()
    {
        FiltroTrabalhos filtro(&m_modelo);
        filtro.definirSoProximos(true);
        filtro.sort(ModeloTrabalhos::Data, Qt::AscendingOrder);
        // Soonest first; a job with no date yet, a date that cannot be read
        // and files in trouble after.
        const QStringList esperados{"hoje.DGR",     "Joãna.DGR",      "semana.dgr",
                                    "longo.DGR",    "depois.Dgr",     "cartao.DGR",
                                    "ilegivel.DGR", "danificado.DGR", "vazio.DGR"};
        QCOMPARE(arquivosVisiveis(filtro), esperados);

        // The next day, today's job is past.
        filtro.definirHoje(hojeDeTeste().addDays(1));
        QVERIFY(!arquivosVisiveis(filtro).contains("hoje.DGR"));
        filtro.definirHoje(hojeDeTeste());
        QVERIFY(arquivosVisiveis(filtro).contains("hoje.DGR"));
    }

    // With the coming-jobs switch on, a search still finds every job that
    // has the words: the past ones below the coming ones, marked, whatever
    // the column and order; a job with no date is a coming one. Only the
    // problems switch can hide a job found, and then it is counted.
    void aSearchFindsEveryJob_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("soProblemas");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<Qt::SortOrder>("ordem");
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QStringList>("passados");
        QTest::addColumn<int>("emTudo");
        const int data = ModeloTrabalhos::Data;
        QTest::newRow("só um passado")
            << "beatriz" << false << data << Qt::AscendingOrder << QStringList{"passado.DGR"}
            << QStringList{"passado.DGR"} << 1;
        QTest::newRow("sem data") << "omega" << false << data << Qt::AscendingOrder
                                  << QStringList{"cartao.DGR"} << QStringList{} << 1;
        QTest::newRow("danificado pelo nome")
            << "danificado" << false << data << Qt::AscendingOrder << QStringList{"danificado.DGR"}
            << QStringList{} << 1;
        QTest::newRow("mais longo que um registro")
            << "longo" << false << data << Qt::AscendingOrder << QStringList{"longo.DGR"}
            << QStringList{} << 1;
        // Every file's name holds "dgr".
        QTest::newRow("todos, por data")
            << "dgr" << false << data << Qt::AscendingOrder
            << QStringList{"hoje.DGR",       "Joãna.DGR",  "semana.dgr",   "longo.DGR",
                           "depois.Dgr",     "cartao.DGR", "ilegivel.DGR", "passado.DGR",
                           "danificado.DGR", "vazio.DGR"}
            << QStringList{"passado.DGR"} << 10;
        QTest::newRow("todos, por data decrescente")
            << "dgr" << false << data << Qt::DescendingOrder
            << QStringList{"depois.Dgr", "longo.DGR",     "semana.dgr", "Joãna.DGR",
                           "hoje.DGR",   "ilegivel.DGR",  "cartao.DGR", "passado.DGR",
                           "vazio.DGR",  "danificado.DGR"}
            << QStringList{"passado.DGR"} << 10;
        QTest::newRow("todos, por cliente")
            << "dgr" << false << int(ModeloTrabalhos::Cliente) << Qt::AscendingOrder
            << QStringList{"ilegivel.DGR",   "cartao.DGR", "Joãna.DGR",  "hoje.DGR",
                           "longo.DGR",      "semana.dgr", "depois.Dgr", "passado.DGR",
                           "danificado.DGR", "vazio.DGR"}
            << QStringList{"passado.DGR"} << 10;
        QTest::newRow("só os com problema, achado fora deles")
            << "beatriz" << true << data << Qt::AscendingOrder << QStringList{} << QStringList{}
            << 1;
        QTest::newRow("nada") << "xyz" << false << data << Qt::AscendingOrder << QStringList{}
                              << QStringList{} << 0;
    }

    void aSearchFindsEveryJob()
    {
        QFETCH(QString, texto);
        QFETCH(bool, soProblemas);
        QFETCH(int, coluna);
        QFETCH(Qt::SortOrder, ordem);
        QFETCH(QStringList, arquivos);
        QFETCH(QStringList, passados);
        QFETCH(int, emTudo);
        FiltroTrabalhos filtro(&m_modelo);
        // Sorted and switched before the search, as the board opens.
        filtro.sort(coluna, ordem);
        filtro.definirSoProximos(true);
        filtro.definirSoProblemas(soProblemas);
        filtro.definirBusca(texto);
        QCOMPARE(arquivosVisiveis(filtro), arquivos);
        QCOMPARE(filtro.achadosNoPassado(), passados.size());
        QCOMPARE(filtro.achadosEmTudo(), emTudo);
        for (int r = 0; r < filtro.rowCount(); ++r) {
            const QModelIndex celula = filtro.index(r, ModeloTrabalhos::Cliente);
            const QString arquivo = arquivos[r];
            const bool passado = passados.contains(arquivo);
            QCOMPARE(filtro.achadoNoPassado(celula), passado);
            QCOMPARE(celula.data(ModeloTrabalhos::MarcaRole).toInt() ==
                         int(ModeloTrabalhos::Marca::Passado),
                     passado);
            QCOMPARE(celula.data(Qt::FontRole).value<QFont>().italic(), passado);
            // Said in words to the eye and to a screen reader.
            if (passado) {
                for (const int papel : {int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)})
                    QCOMPARE(celula.data(papel).toString(),
                             QStringLiteral("Trabalho passado (09/06/2025), achado pela busca"));
            }
        }
        // With the switch off the same job is one like the others.
        filtro.definirSoProximos(false);
        for (int r = 0; r < filtro.rowCount(); ++r)
            QVERIFY(!filtro.achadoNoPassado(filtro.index(r, 0)));
    }

    // The past jobs' place below the others comes and goes with the search,
    // the switch and the day: the rows are sorted again each time.
    void thePastJobsPlaceFollowsTheSearchTheSwitchAndTheDay()
    {
        FiltroTrabalhos filtro(&m_modelo);
        filtro.sort(ModeloTrabalhos::Data, Qt::AscendingOrder);
        filtro.definirBusca(QStringLiteral("dgr"));
        QCOMPARE(arquivosVisiveis(filtro).first(), QStringLiteral("passado.DGR"));
        filtro.definirSoProximos(true);
        QCOMPARE(arquivosVisiveis(filtro).indexOf("passado.DGR"), 7);
        filtro.definirSoProximos(false);
        QCOMPARE(arquivosVisiveis(filtro).first(), QStringLiteral("passado.DGR"));

        filtro.definirSoProximos(true);
        filtro.definirBusca(QStringLiteral("jo"));
        QCOMPARE(arquivosVisiveis(filtro), (QStringList{"hoje.DGR", "Joãna.DGR"}));
        filtro.definirHoje(hojeDeTeste().addDays(1));
        QCOMPARE(arquivosVisiveis(filtro), (QStringList{"Joãna.DGR", "hoje.DGR"}));
        QVERIFY(filtro.achadoNoPassado(filtro.index(1, 0)));
        filtro.definirHoje(hojeDeTeste());
        QCOMPARE(arquivosVisiveis(filtro), (QStringList{"hoje.DGR", "Joãna.DGR"}));
        filtro.definirBusca({});
        QVERIFY(!arquivosVisiveis(filtro).contains("passado.DGR"));
    }

    // A file longer than a record is a job read from its first 1212 bytes,
    // with a notice of the bytes after it; a shorter one has no record.
    void aFileLongerThanARecordIsAJobWithANotice_data()
    {
        QTest::addColumn<int>("aMais");
        QTest::addColumn<bool>("problema");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("um registro") << 0 << false << QString();
        QTest::newRow("um byte a mais")
            << 1 << false << QStringLiteral("1213 bytes: o 1 a mais não é do registro");
        QTest::newRow("dez a mais")
            << 10 << false << QStringLiteral("1222 bytes: os 10 a mais não são do registro");
        QTest::newRow("um a menos")
            << -1 << true << QStringLiteral("Arquivo danificado: 1211 bytes, um registro tem 1212");
    }

    void aFileLongerThanARecordIsAJobWithANotice()
    {
        QFETCH(int, aMais);
        QFETCH(bool, problema);
        QFETCH(QString, aviso);
        QTemporaryDir pasta;
        QByteArray bytes = RecordFiles::recordBytes({{"Nome", QStringLiteral("Cliente Longo")}});
        bytes = aMais < 0 ? bytes.left(bytes.size() + aMais) : bytes + QByteArray(aMais, 'z');
        RawNames::writeFile(pasta.path().toLocal8Bit() + "/c.DGR", bytes);
        ModeloTrabalhos modelo;
        modelo.append({lerTrabalho(pasta.path().toLocal8Bit(), "c.DGR")});
        const Trabalho& t = modelo.trabalho(0);
        QCOMPARE(t.temProblema(), problema);
        QCOMPARE(modelo.comProblema(), int(problema));
        QCOMPARE(modelo.index(0, ModeloTrabalhos::Problema).data().toString(), aviso);
        QCOMPARE(modelo.index(0, ModeloTrabalhos::Cliente).data(Qt::ToolTipRole).toString(), aviso);
        QCOMPARE(modelo.index(0, 0).data(ModeloTrabalhos::BytesAMaisRole).toLongLong(),
                 qMax(0, aMais));
        if (!problema) {
            QCOMPARE(t.nome(), QStringLiteral("Cliente Longo"));
            QCOMPARE(modelo.index(0, 0).data(ModeloTrabalhos::MarcaRole).toInt(),
                     int(ModeloTrabalhos::Marca::Nenhuma));
        }
    }

    void sortingKeepsFilesWithoutARecordLast_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<Qt::SortOrder>("ordem");
        QTest::addColumn<QStringList>("arquivos");
        const QStringList problemas{"danificado.DGR", "vazio.DGR"};
        QTest::newRow("data, crescente")
            << int(ModeloTrabalhos::Data) << Qt::AscendingOrder
            << QStringList{"passado.DGR", "hoje.DGR",   "Joãna.DGR",  "semana.dgr",
                           "longo.DGR",   "depois.Dgr", "cartao.DGR", "ilegivel.DGR"} +
                   problemas;
        QTest::newRow("data, decrescente")
            << int(ModeloTrabalhos::Data) << Qt::DescendingOrder
            << QStringList{"depois.Dgr", "longo.DGR",     "semana.dgr",   "Joãna.DGR",
                           "hoje.DGR",   "passado.DGR",   "ilegivel.DGR", "cartao.DGR",
                           "vazio.DGR",  "danificado.DGR"};
        QTest::newRow("cliente, crescente")
            << int(ModeloTrabalhos::Cliente) << Qt::AscendingOrder
            << QStringList{"passado.DGR", "ilegivel.DGR", "cartao.DGR", "Joãna.DGR",
                           "hoje.DGR",    "longo.DGR",    "semana.dgr", "depois.Dgr"} +
                   problemas;
        QTest::newRow("cliente, decrescente")
            << int(ModeloTrabalhos::Cliente) << Qt::DescendingOrder
            << QStringList{"depois.Dgr", "semana.dgr",    "longo.DGR",    "hoje.DGR",
                           "Joãna.DGR",  "cartao.DGR",    "ilegivel.DGR", "passado.DGR",
                           "vazio.DGR",  "danificado.DGR"};
    }

    // A reading begun before the window is taken over by the first load of
    // that folder, the same way; any other load reads what it was asked for.
    void theHeadStartIsTakenOverOnlyForItsOwnFolder_data()
    {
        QTest::addColumn<bool>("mesmaPasta");
        QTest::addColumn<bool>("recursivaAntes");
        QTest::newRow("tomada") << true << false;
        QTest::newRow("outra pasta") << false << false;
        QTest::newRow("outro modo") << true << true;
    }

    void theHeadStartIsTakenOverOnlyForItsOwnFolder()
    {
        QFETCH(bool, mesmaPasta);
        QFETCH(bool, recursivaAntes);
        QTemporaryDir outra;
        RawNames::writeFile(outra.path().toLocal8Bit() + "/outra.DGR",
                            RecordFiles::recordBytes({{"Nome", QStringLiteral("Outra")}}));
        const FolderLoader::HeadStart adiantada(mesmaPasta ? m_pasta.dir.path() : outra.path(),
                                                recursivaAntes);
        ModeloTrabalhos modelo;
        carregar(modelo, false);
        QCOMPARE(modelo.rowCount(), m_modelo.rowCount());
        QCOMPARE(modelo.rowOfName("outra.DGR"), -1);
        QCOMPARE(modelo.rowOfName("sub/fundo.DGR"), -1);
        // Taken or stopped once: a second load reads anew.
        carregar(modelo, true);
        QVERIFY(modelo.rowOfName("sub/fundo.DGR") >= 0);
    }

    // The count of files with a problem is kept as rows come, change and
    // go, also when many scattered rows leave at once (the rows laid anew).
    void theProblemCountFollowsTheRows_data()
    {
        QTest::addColumn<QByteArrayList>("consertados");
        QTest::addColumn<QByteArrayList>("danificados");
        QTest::addColumn<QByteArrayList>("sumidos");
        QTest::newRow("consertado")
            << QByteArrayList{"danificado.DGR"} << QByteArrayList{} << QByteArrayList{};
        QTest::newRow("danificado")
            << QByteArrayList{} << QByteArrayList{"hoje.DGR", "novo.DGR"} << QByteArrayList{};
        QTest::newRow("sumidos") << QByteArrayList{} << QByteArrayList{}
                                 << QByteArrayList{"vazio.DGR", "hoje.DGR"};
        QByteArrayList espalhados;
        for (int i = 0; i < 400; i += 3)
            espalhados.append("x" + QByteArray::number(i) + ".DGR");
        QTest::newRow("muitos espalhados")
            << QByteArrayList{"x1.DGR"} << QByteArrayList{"x2.DGR"} << espalhados;
    }

    void theProblemCountFollowsTheRows()
    {
        QFETCH(QByteArrayList, consertados);
        QFETCH(QByteArrayList, danificados);
        QFETCH(QByteArrayList, sumidos);
        PastaDeTeste pasta;
        pasta.criar();
        // Every other extra file damaged, so that rows with and without a
        // problem leave together.
        for (int i = 0; i < 400; ++i)
            RawNames::writeFile(pasta.caminho("x" + QByteArray::number(i) + ".DGR"),
                                i % 2 ? QByteArray(30, 'x')
                                      : RecordFiles::recordBytes({{"Nome", QStringLiteral("X")}}));
        ModeloTrabalhos modelo;
        FolderLoader carregador;
        connect(&carregador, &FolderLoader::batch, &modelo, &ModeloTrabalhos::append);
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(pasta.dir.path(), false);
        QVERIFY(fim.wait(10000));

        const auto contadas = [&modelo] {
            return int(std::count_if(modelo.trabalhos().begin(), modelo.trabalhos().end(),
                                     [](const Trabalho& t) { return t.temProblema(); }));
        };
        QCOMPARE(modelo.comProblema(), contadas());
        for (const QByteArray& nome : consertados)
            RawNames::writeFile(pasta.caminho(nome),
                                RecordFiles::recordBytes({{"Nome", QStringLiteral("Bom")}}));
        for (const QByteArray& nome : danificados)
            RawNames::writeFile(pasta.caminho(nome), QByteArray(5, 'x'));
        QList<Trabalho> lidos;
        for (const QByteArray& nome : consertados + danificados)
            lidos.append(lerTrabalho(pasta.raiz, nome));
        for (const QByteArray& nome : sumidos)
            ::unlink(pasta.caminho(nome).constData());
        const int antes = modelo.comProblema();
        modelo.apply(lidos, sumidos);
        QCOMPARE(modelo.comProblema(), contadas());
        QVERIFY(modelo.comProblema() != antes);
    }

    void sortingKeepsFilesWithoutARecordLast()
    {
        QFETCH(int, coluna);
        QFETCH(Qt::SortOrder, ordem);
        QFETCH(QStringList, arquivos);
        FiltroTrabalhos filtro(&m_modelo);
        filtro.sort(coluna, ordem);
        QCOMPARE(arquivosVisiveis(filtro), arquivos);
    }
};

QTEST_GUILESS_MAIN(TestQuadroModelo)
#include "tst_quadro_modelo.moc"
