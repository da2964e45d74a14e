#include "data/LeituraDgr.h"
#include "tests/tools/quadro/FolderHookGuards.h"
#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/FolderCache.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/LeituraDoQuadro.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<int> g_lidos{0};

void contarLeituras(const char* oque)
{
    if (std::strcmp(oque, "read") == 0)
        ++g_lidos;
}

// The board's load of the folder, without subfolders, into a model of its
// own, with the cache kept in `cache`; the files it read.
int carregar(const QByteArray& pasta, const QString& cache, ModeloTrabalhos& modelo)
{
    modelo.clear();
    const ProbeGuard sonda(&contarLeituras);
    g_lidos = 0;
    FolderLoader carregador;
    QObject::connect(&carregador, &FolderLoader::batch, &modelo, &ModeloTrabalhos::append);
    QObject::connect(&carregador, &FolderLoader::changes, &modelo, &ModeloTrabalhos::apply);
    QSignalSpy fim(&carregador, &FolderLoader::finished);
    carregador.load(QString::fromLocal8Bit(pasta), false, cache);
    if (!fim.wait(20000))
        return -1;
    return g_lidos;
}

// What a row says that a person or a search can see.
QStringList textos(const Trabalho& t)
{
    QStringList textos{QString::number(int(t.estado())), t.motivo(), t.arquivo(),
                       QString::fromUtf8(t.busca())};
    for (int i = 0; i < kNumeroSlots; ++i)
        textos.append(t.campo(i));
    return textos;
}

// The first difference between the board's rows and the folder's files as
// they are now, or nothing when every row is its file and every file has
// its row.
QString diferenca(const QByteArray& pasta, const ModeloTrabalhos& modelo)
{
    QStringList falhas;
    const QList<QByteArray> nomes = FolderLoader::list(pasta, false, falhas);
    if (modelo.rowCount() != nomes.size())
        return QStringLiteral("%1 linhas para %2 arquivos")
            .arg(modelo.rowCount())
            .arg(nomes.size());
    for (const QByteArray& nome : nomes) {
        const int linha = modelo.rowOfName(nome);
        if (linha < 0)
            return QStringLiteral("sem linha: ") + QString::fromLocal8Bit(nome);
        const Trabalho arquivo = lerTrabalho(pasta, nome);
        const Trabalho& mostrado = modelo.trabalho(linha);
        if (textos(mostrado) != textos(arquivo) || mostrado.identidade() != arquivo.identidade())
            return QStringLiteral("linha diferente do arquivo: ") + QString::fromLocal8Bit(nome);
    }
    return {};
}

// Replaces the first `de` in the file's bytes by `para`, of the same length.
bool trocarBytes(const QString& arquivo, const QByteArray& de, const QByteArray& para)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    const qsizetype onde = bytes.indexOf(de);
    if (onde < 0)
        return false;
    bytes.replace(onde, para.size(), para);
    return f.seek(0) && f.write(bytes) == bytes.size();
}

// Rewritten with another record of the same length, one second later than
// it was, as a counter saving it while the board was closed.
bool regravar(const QByteArray& caminho, const QString& cliente)
{
    struct stat antes;
    if (::stat(caminho.constData(), &antes) != 0 ||
        !RawNames::overwrite(caminho, RecordFiles::recordBytes({{"Nome", cliente}})))
        return false;
    const struct timespec tempos[2] = {antes.st_atim, {antes.st_mtim.tv_sec + 1, 123456789}};
    return ::utimensat(AT_FDCWD, caminho.constData(), tempos, 0) == 0;
}

// How the cache is spoilt between two openings of the board.
using Estrago = bool (*)(const PastaDeTeste& pasta, const QString& cache);

bool arquivoRegravado(const PastaDeTeste& pasta, const QString&)
{
    return regravar(pasta.caminho("hoje.DGR"), QStringLiteral("Regravado"));
}

QString arquivoDoCache(const PastaDeTeste& pasta, const QString& cache)
{
    return FolderCache::fileOf(pasta.raiz, false, cache);
}

// One row's text changed inside the cache: the file stays a sound database.
bool linhaEstragada(const PastaDeTeste& pasta, const QString& cache)
{
    return trocarBytes(arquivoDoCache(pasta, cache), "Pedro", "Pedrx");
}

bool lixoNoLugar(const PastaDeTeste& pasta, const QString& cache)
{
    QFile f(arquivoDoCache(pasta, cache));
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(8192, '\x5a')) == 8192;
}

bool cortado(const PastaDeTeste& pasta, const QString& cache)
{
    QFile f(arquivoDoCache(pasta, cache));
    return f.resize(f.size() / 2);
}

// The cache of another folder, of other files under the same names, in this
// folder's place.
bool deOutraPasta(const PastaDeTeste& pasta, const QString& cache)
{
    PastaDeTeste outra;
    outra.criar();
    for (const char* nome : {"hoje.DGR", "semana.dgr", "depois.Dgr"})
        RawNames::overwrite(outra.caminho(nome),
                            RecordFiles::recordBytes({{"Nome", QStringLiteral("Outra pasta")}}));
    ModeloTrabalhos modelo;
    if (carregar(outra.raiz, cache, modelo) < 0)
        return false;
    const QString meu = arquivoDoCache(pasta, cache);
    QFile::remove(meu);
    return QFile::copy(arquivoDoCache(outra, cache), meu);
}

// A child that writes the folder's rows into its cache over and over until
// it is killed.
int escreverParaSempre(const QByteArray& pasta, const QString& cache)
{
    QStringList falhas;
    const QList<QByteArray> nomes = FolderLoader::list(pasta, false, falhas);
    QList<FolderCache::Row> linhas;
    for (const QByteArray& nome : nomes) {
        LeituraDgr leitura;
        const Trabalho t = lerTrabalho(pasta, nome, &leitura);
        if (const std::optional<QByteArray> conteudo = FolderCache::pack(leitura))
            linhas.append({nome, t.identidade(), *conteudo});
    }
    FolderCache cacheDaPasta(pasta, false, cache);
    if (!cacheDaPasta.isOpen())
        return 1;
    std::fputs("escrevendo\n", stdout);
    std::fflush(stdout);
    for (;;)
        cacheDaPasta.update(linhas, {});
}

} // namespace

Q_DECLARE_METATYPE(Estrago)

// The board's cache of a folder: a second opening shows the rows kept and
// reads only the files whose identity changed, and never shows a row that
// differs from its file, whatever became of the cache.
class TestQuadroCache : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cache;

    QString cache() const { return m_cache->filePath(QStringLiteral("cache")); }

private slots:
    void init() { m_cache = std::make_unique<QTemporaryDir>(); }

    void aSecondOpeningReadsOnlyTheFilesThatChanged()
    {
        PastaDeTeste pasta;
        pasta.criar();
        ModeloTrabalhos modelo;
        const int primeira = carregar(pasta.raiz, cache(), modelo);
        QCOMPARE(primeira, 10);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());

        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 0);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());

        // Changed, new and gone while the board was closed.
        QVERIFY(regravar(pasta.caminho("hoje.DGR"), QStringLiteral("Outro cliente")));
        QVERIFY(RawNames::writeFile(pasta.caminho("novo.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Novo")}})));
        QVERIFY(::unlink(pasta.caminho("passado.DGR").constData()) == 0);
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 2);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 0);
    }

    void aRowThatDiffersFromItsFileIsNeverShown_data()
    {
        QTest::addColumn<Estrago>("estrago");
        QTest::newRow("arquivo regravado com o quadro fechado") << &arquivoRegravado;
        QTest::newRow("uma linha do cache estragada") << &linhaEstragada;
        QTest::newRow("o cache não é um banco de dados") << &lixoNoLugar;
        QTest::newRow("o cache cortado ao meio") << &cortado;
        QTest::newRow("o cache de outra pasta") << &deOutraPasta;
    }

    void aRowThatDiffersFromItsFileIsNeverShown()
    {
        QFETCH(Estrago, estrago);
        PastaDeTeste pasta;
        pasta.criar();
        ModeloTrabalhos modelo;
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 10);
        QVERIFY(estrago(pasta, cache()));
        QVERIFY(carregar(pasta.raiz, cache(), modelo) >= 0);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());
        // The cache is sound again for the next opening.
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 0);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());
    }

    // Where times are kept in whole seconds, a file read within the second
    // it was written may be written again in that second with nothing a stat
    // shows: its row is not kept, and the next opening reads it.
    void aFileReadWithinItsWholeSecondIsNotKept()
    {
        PastaDeTeste pasta;
        pasta.criar();
        const struct timespec agora[2] = {{::time(nullptr), 0}, {::time(nullptr), 0}};
        QVERIFY(::utimensat(AT_FDCWD, pasta.caminho("hoje.DGR").constData(), agora, 0) == 0);
        ModeloTrabalhos modelo;
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 10);
        FolderCache guardado(pasta.raiz, false, cache());
        QStringList nomes;
        for (const FolderCache::Row& linha : guardado.rows())
            nomes.append(QString::fromLocal8Bit(linha.name));
        QCOMPARE(nomes.size(), 9);
        QVERIFY(!nomes.contains(QStringLiteral("hoje.DGR")));
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 1);
    }

    // A cache directory that cannot be made: the board reads every file.
    void aCacheThatCannotBeWrittenOnlySlowsTheBoard()
    {
        PastaDeTeste pasta;
        pasta.criar();
        const QString bloqueado = m_cache->filePath(QStringLiteral("arquivo"));
        QVERIFY(RawNames::writeFile(QFile::encodeName(bloqueado), "não é uma pasta"));
        ModeloTrabalhos modelo;
        for (int vez = 0; vez < 2; ++vez) {
            QCOMPARE(carregar(pasta.raiz, bloqueado + QStringLiteral("/cache"), modelo), 10);
            QCOMPARE(diferenca(pasta.raiz, modelo), QString());
        }
    }

    // A board killed in the middle of writing its cache: the next one shows
    // only rows equal to their files, and its cache works again.
    void aKillWhileWritingLeavesNoWrongRow_data()
    {
        QTest::addColumn<int>("ms");
        for (const int ms : {0, 3, 17, 60})
            QTest::addRow("morto %d ms depois", ms) << ms;
    }

    void aKillWhileWritingLeavesNoWrongRow()
    {
        QFETCH(int, ms);
        PastaDeTeste pasta;
        pasta.criar();
        for (int n = 0; n < 1500; ++n)
            QVERIFY(RawNames::writeFile(
                pasta.caminho("c" + QByteArray::number(n) + ".DGR"),
                RecordFiles::recordBytes({{"Nome", QStringLiteral("Cliente %1").arg(n)},
                                          {"DataCerimonia", QStringLiteral("01/07/2025")}})));
        QProcess escritor;
        escritor.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--escrever-cache"), QString::fromLocal8Bit(pasta.raiz), cache()});
        QVERIFY(escritor.waitForReadyRead(20000));
        QThread::msleep(ms);
        ::kill(pid_t(escritor.processId()), SIGKILL);
        QVERIFY(escritor.waitForFinished(5000));
        QCOMPARE(escritor.exitStatus(), QProcess::CrashExit);

        QVERIFY(regravar(pasta.caminho("c7.DGR"), QStringLiteral("Depois da morte")));
        ModeloTrabalhos modelo;
        QVERIFY(carregar(pasta.raiz, cache(), modelo) >= 1);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());
        QCOMPARE(carregar(pasta.raiz, cache(), modelo), 0);
        QCOMPARE(diferenca(pasta.raiz, modelo), QString());
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--escrever-cache") == 0) {
        QCoreApplication aplicacao(argc, argv);
        return escreverParaSempre(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication aplicacao(argc, argv);
    TestQuadroCache teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_quadro_cache.moc"
