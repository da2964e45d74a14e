#include "tests/support/core/FuseMount.h"
#include "tests/tools/quadro/FolderHookGuards.h"
#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/FolderFollower.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The files the board reads, counted wherever they are read.
std::atomic<int> g_lidos{0};

void contarLeituras(const char* oque)
{
    if (std::strcmp(oque, "read") == 0)
        ++g_lidos;
}

// Done on the board's first read of a file, from inside that read.
std::function<void()> g_naPrimeiraLeitura;

void agirNaPrimeiraLeitura(const char* oque)
{
    if (std::strcmp(oque, "read") == 0 && g_naPrimeiraLeitura)
        std::exchange(g_naPrimeiraLeitura, nullptr)();
}

// A file's times as they were an hour ago, for utimensat.
std::array<struct timespec, 2> umaHoraAtras()
{
    const struct timespec antes = {::time(nullptr) - 3600, 0};
    return {antes, antes};
}

// A folder's names in the order its listing gives them, as a walk meets them.
QList<QByteArray> emOrdemDeListagem(const QByteArray& pasta)
{
    QList<QByteArray> nomes;
    if (DIR* dir = ::opendir(pasta.constData())) {
        while (const dirent* entrada = ::readdir(dir)) {
            if (entrada->d_name[0] != '.')
                nomes << QByteArray(entrada->d_name);
        }
        ::closedir(dir);
    }
    return nomes;
}

} // namespace

// A folder on FUSE, as sshfs, smbnetfs and gvfs reach a server: inotify
// hears nothing of what is done behind the mount, so the board looks at the
// whole folder on its own. The mount is tests/tools/quadro/slowfs.py with no
// delay, over a folder of the test's own (the "server's" folder, changed
// behind the mount's back).
class TestQuadroFuse : public QObject {
    Q_OBJECT

    PastaDeTeste m_servidor;
    QByteArray m_montada;
    std::optional<FuseMount> m_fuse;

    bool montada() const { return QFile::exists(QString::fromLocal8Bit(m_montada + "/hoje.DGR")); }

    // A subfolder of the server's folder with `quantos` jobs written an hour
    // ago (the mount tells times in whole seconds, and a rewrite must show
    // in them), and those jobs as the mount shows them, in listing order.
    struct PastaAntiga {
        QByteArray servidor;
        QByteArray montada;
        QList<QByteArray> ordem;
        QHash<QByteArray, FolderFollower::Known> conhecidos;
    };
    bool criarPastaAntiga(const QByteArray& nome, int quantos, PastaAntiga& pasta) const
    {
        pasta.servidor = m_servidor.caminho(nome);
        pasta.montada = m_montada + '/' + nome;
        if (!RawNames::createFolder(pasta.servidor))
            return false;
        for (int n = 0; n < quantos; ++n) {
            const QByteArray arquivo = pasta.servidor + "/c" + QByteArray::number(n) + ".DGR";
            if (!RawNames::writeFile(
                    arquivo, RecordFiles::recordBytes({{"Nome", QStringLiteral("Antes")}})) ||
                ::utimensat(AT_FDCWD, arquivo.constData(), umaHoraAtras().data(), 0) != 0)
                return false;
        }
        pasta.ordem = emOrdemDeListagem(pasta.montada);
        for (const QByteArray& arquivo : std::as_const(pasta.ordem)) {
            const std::optional<Identidade> identidade =
                identidadeDe(pasta.montada + '/' + arquivo);
            if (!identidade)
                return false;
            pasta.conhecidos.insert(arquivo, {*identidade, 0});
        }
        return pasta.ordem.size() == quantos;
    }

private slots:
    void initTestCase()
    {
        if (const QString unavailable = FuseMount::unavailable(); !unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        m_servidor.criar();
        // Written an hour ago: the mount tells times in whole seconds, and a
        // file written within the last minute is read once more after a
        // change (aRewriteWithinTheSameSecondShowsAfterAll).
        for (const QByteArray& nome : RawNames::entries(m_servidor.raiz))
            ::utimensat(AT_FDCWD, m_servidor.caminho(nome).constData(), umaHoraAtras().data(), 0);
        m_fuse.emplace(QStringLiteral(SLOWFS_PY), m_servidor.dir.path(), QStringLiteral("0"));
        m_montada = m_fuse->point().toLocal8Bit();
        QTRY_VERIFY_WITH_TIMEOUT(montada(), 10000);
    }

    void cleanupTestCase() { m_fuse.reset(); }

    // A file written, one added and one removed in the server's folder show
    // through the board's own looks; a look at unchanged files reads none.
    void changesBehindTheMountShowThroughTheBoardsOwnLooks()
    {
        QVERIFY(FolderFollower::seenOnlyByLooking(m_montada));
        QHash<QByteArray, FolderFollower::Known> conhecidos;
        for (const QByteArray nome : {"hoje.DGR", "semana.dgr", "passado.DGR", "vazio.DGR"}) {
            const std::optional<Identidade> identidade = identidadeDe(m_montada + '/' + nome);
            QVERIFY(identidade);
            conhecidos.insert(nome, {*identidade, 0});
        }
        const ProbeGuard guarda(&contarLeituras);
        g_lidos = 0;
        FolderFollower seguidor(m_montada, false, conhecidos,
                                std::make_shared<std::atomic_bool>(false));
        QSignalSpy mudou(&seguidor, &FolderFollower::changes);
        QSignalSpy olhou(&seguidor, &FolderFollower::lookedAtAll);
        seguidor.start();
        QCOMPARE(olhou.count(), 1);
        // The files it did not know (the rest of the folder) are all it read.
        const int desconhecidos = g_lidos;
        QVERIFY(desconhecidos > 0);
        mudou.clear();

        // Two looks later, nothing changed: nothing read.
        QVERIFY(olhou.wait(10000));
        QVERIFY(olhou.wait(10000));
        QCOMPARE(g_lidos.load(), desconhecidos);
        QCOMPARE(mudou.count(), 0);

        QVERIFY(RawNames::overwrite(m_servidor.caminho("hoje.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Outro")}})));
        QVERIFY(RawNames::writeFile(m_servidor.caminho("novo.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Novo")}})));
        QVERIFY(::unlink(m_servidor.caminho("passado.DGR").constData()) == 0);
        QSet<QByteArray> lidos;
        QSet<QByteArray> sumidos;
        QString nomeLido;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QList<QVariant>& sinal : std::as_const(mudou)) {
                    for (const Trabalho& t : sinal.at(0).value<QList<Trabalho>>()) {
                        lidos.insert(t.nomeNativo());
                        if (t.nomeNativo() == "hoje.DGR")
                            nomeLido = t.nome();
                    }
                    for (const QByteArray& nome : sinal.at(1).value<QList<QByteArray>>())
                        sumidos.insert(nome);
                }
                mudou.clear();
                return lidos.contains("hoje.DGR") && lidos.contains("novo.DGR") &&
                       sumidos.contains("passado.DGR");
            }(),
            20000);
        QCOMPARE(nomeLido, QStringLiteral("Outro"));
        // Only the two changed files were read again.
        QCOMPARE(g_lidos.load(), desconhecidos + 2);
        QCOMPARE(lidos, (QSet<QByteArray>{"hoje.DGR", "novo.DGR"}));
    }

    // A look at a big folder on a share takes seconds: a file found changed
    // is read and handed over at once, not when the look ends. The file
    // listed last is rewritten while the first changed one is being read;
    // this same look, still on its way there, sees it too.
    void aChangeFoundDuringALookIsHandedOverBeforeTheLookEnds()
    {
        PastaAntiga pasta;
        QVERIFY(criarPastaAntiga("longa", 20, pasta));
        const QByteArray& servidor = pasta.servidor;
        const QByteArray& primeiro = pasta.ordem.first();
        const QByteArray& ultimo = pasta.ordem.last();

        FolderFollower seguidor(pasta.montada, false, pasta.conhecidos,
                                std::make_shared<std::atomic_bool>(false));
        QSet<QByteArray> lidos;
        bool olhadaTerminou = false;
        connect(&seguidor, &FolderFollower::changes,
                [&](const QList<Trabalho>& read, const QList<QByteArray>&) {
                    for (const Trabalho& t : read)
                        lidos.insert(t.nomeNativo());
                });
        connect(&seguidor, &FolderFollower::lookedAtAll, [&] { olhadaTerminou = true; });
        // Its first look, made before start() returns, finds nothing changed.
        seguidor.start();
        QVERIFY(olhadaTerminou);
        QVERIFY(lidos.isEmpty());

        // The next look comes after the mount's cache of the names has aged.
        olhadaTerminou = false;
        QVERIFY(
            RawNames::overwrite(servidor + '/' + primeiro,
                                RecordFiles::recordBytes({{"Nome", QStringLiteral("Depois")}})));
        bool regravado = false;
        g_naPrimeiraLeitura = [&] {
            regravado = RawNames::overwrite(
                servidor + '/' + ultimo,
                RecordFiles::recordBytes({{"Nome", QStringLiteral("Depois também")}}));
        };
        const ProbeGuard guarda(&agirNaPrimeiraLeitura);
        QTRY_VERIFY_WITH_TIMEOUT(olhadaTerminou, 10000);
        QVERIFY(regravado);
        QCOMPARE(lidos, (QSet<QByteArray>{primeiro, ultimo}));
    }

    // The mount tells times in whole seconds, as sshfs and gvfs do: a file
    // rewritten with the same length within the second of the version the
    // board read keeps its identity. The board reads such a file once more
    // a little later, and shows what it then holds.
    void aRewriteWithinTheSameSecondShowsAfterAll()
    {
        PastaAntiga pasta;
        QVERIFY(criarPastaAntiga("segundo", 10, pasta));
        const QByteArray& servidor = pasta.servidor;
        const QByteArray& primeiro = pasta.ordem.first();
        const QByteArray ultimo = servidor + '/' + pasta.ordem.last();

        FolderFollower seguidor(pasta.montada, false, pasta.conhecidos,
                                std::make_shared<std::atomic_bool>(false));
        QStringList nomesDoUltimo;
        struct stat primeiraVersao {};
        bool segundaGravada = false;
        connect(&seguidor, &FolderFollower::changes,
                [&](const QList<Trabalho>& read, const QList<QByteArray>&) {
                    for (const Trabalho& t : read) {
                        if (servidor + '/' + t.nomeNativo() != ultimo)
                            continue;
                        nomesDoUltimo << t.nome();
                        if (segundaGravada)
                            continue;
                        // Just read: the second version, in the same second.
                        segundaGravada = true;
                        RawNames::overwrite(ultimo, RecordFiles::recordBytes(
                                                        {{"Nome", QStringLiteral("Segunda")}}));
                        const struct timespec mesmaHora[2] = {primeiraVersao.st_atim,
                                                              primeiraVersao.st_mtim};
                        ::utimensat(AT_FDCWD, ultimo.constData(), mesmaHora, 0);
                    }
                });
        bool olhou = false;
        connect(&seguidor, &FolderFollower::lookedAtAll, [&] { olhou = true; });
        seguidor.start();
        QVERIFY(olhou);

        // The first version is written as the next look begins reading,
        // just before it reaches the file.
        QVERIFY(RawNames::overwrite(servidor + '/' + primeiro,
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Outro")}})));
        g_naPrimeiraLeitura = [&] {
            RawNames::overwrite(ultimo,
                                RecordFiles::recordBytes({{"Nome", QStringLiteral("Primeira")}}));
            ::stat(ultimo.constData(), &primeiraVersao);
        };
        const ProbeGuard guarda(&agirNaPrimeiraLeitura);
        QTRY_VERIFY_WITH_TIMEOUT(segundaGravada, 10000);
        QCOMPARE(nomesDoUltimo, QStringList{QStringLiteral("Primeira")});
        struct stat segundaVersao {};
        QCOMPARE(::stat(ultimo.constData(), &segundaVersao), 0);
        if (segundaVersao.st_ctim.tv_sec != primeiraVersao.st_ctim.tv_sec)
            QSKIP("a second began between the two versions: the mount tells them apart");
        QTRY_COMPARE_WITH_TIMEOUT(nomesDoUltimo.last(), QStringLiteral("Segunda"), 10000);
    }
};

QTEST_GUILESS_MAIN(TestQuadroFuse)
#include "tst_quadro_fuse.moc"
