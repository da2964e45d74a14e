#include "tests/tools/quadro/FolderHookGuards.h"
#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/FolderFollower.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/LeituraDoQuadro.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QSignalSpy>
#include <QTest>

#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr qint64 kSegundoNs = qint64(1000) * 1000 * 1000;

// The times as sshfs gives them: whole seconds, and the modification time
// for the change time too.
void emSegundosInteiros(Identidade& identidade)
{
    identidade.modificacaoNs -= identidade.modificacaoNs % kSegundoNs;
    identidade.mudancaNs = identidade.modificacaoNs;
}

// A system whose inotify watches are used up: the board looks at the whole
// folder every two seconds, as it does on a share.
int semVigias(int, const char*, uint32_t)
{
    errno = ENOSPC;
    return -1;
}

// A file's times as they were an hour ago, for utimensat.
std::array<struct timespec, 2> umaHoraAtras()
{
    const struct timespec antes = {::time(nullptr) - 3600, 0};
    return {antes, antes};
}

// The job's file rewritten with the same length and put back at the times of
// the version before, as a second save within the second of the first
// leaves it on such a file system; true when nothing a stat shows tells the
// two versions apart.
bool regravarNoMesmoSegundo(const QByteArray& caminho, const QString& cliente)
{
    const std::optional<Identidade> antes = identidadeDe(caminho);
    struct stat tempos;
    if (!antes || ::stat(caminho.constData(), &tempos) != 0 ||
        !RawNames::overwrite(caminho, RecordFiles::recordBytes({{"Nome", cliente}})))
        return false;
    const struct timespec mesmaHora[2] = {tempos.st_atim, tempos.st_mtim};
    return ::utimensat(AT_FDCWD, caminho.constData(), mesmaHora, 0) == 0 &&
           identidadeDe(caminho) == antes;
}

} // namespace

// Where the file system keeps times in whole seconds (sshfs, gvfs, a FAT
// disk), a file rewritten with the same length within the second of the
// version the board read shows nothing to a stat. Played here on a local
// folder, whose times the test shows in whole seconds: the board reads such
// a file once more a little later, and its row shows the last save.
class TestQuadroSegundos : public QObject {
    Q_OBJECT

private slots:
    void aSecondSaveWithinTheSameSecondShows_data()
    {
        QTest::addColumn<bool>("lidaNaCarga");
        QTest::addColumn<bool>("soOlhando");
        QTest::newRow("lida na carga, vigia do inotify") << true << false;
        QTest::newRow("lida na carga, olhando a pasta") << true << true;
        QTest::newRow("lida no acompanhamento, vigia do inotify") << false << false;
        QTest::newRow("lida no acompanhamento, olhando a pasta") << false << true;
    }

    void aSecondSaveWithinTheSameSecondShows()
    {
        QFETCH(bool, lidaNaCarga);
        QFETCH(bool, soOlhando);
        const IdentityGuard segundos(&emSegundosInteiros);
        std::optional<InotifyGuard> semInotify;
        if (soOlhando) {
            InotifyCalls calls = InotifyCalls::current();
            calls.addWatch = &semVigias;
            semInotify.emplace(calls);
        }
        PastaDeTeste pasta;
        pasta.criar();
        const QByteArray arquivo = pasta.caminho("hoje.DGR");
        const QByteArray primeira =
            RecordFiles::recordBytes({{"Nome", QStringLiteral("Primeira")}});
        // The version the board reads first is written now; the one before
        // it, when there is one, an hour ago.
        if (lidaNaCarga)
            QVERIFY(RawNames::overwrite(arquivo, primeira));
        else
            QVERIFY(::utimensat(AT_FDCWD, arquivo.constData(), umaHoraAtras().data(), 0) == 0);

        // The board's load, and the follower given its rows.
        ModeloTrabalhos modelo;
        FolderLoader carregador;
        connect(&carregador, &FolderLoader::batch, &modelo, &ModeloTrabalhos::append);
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(pasta.dir.path(), false, {});
        QVERIFY(fim.wait(10000));
        QHash<QByteArray, FolderFollower::Known> conhecidos;
        for (int linha = 0; linha < modelo.rowCount(); ++linha)
            conhecidos.insert(modelo.trabalho(linha).nomeNativo(),
                              {modelo.trabalho(linha).identidade(), 0});
        FolderFollower seguidor(pasta.raiz, false, conhecidos,
                                std::make_shared<std::atomic_bool>(false));

        // What the board read of the file, in order. The second version is
        // written as soon as the first is read, well within its second.
        QStringList versoes;
        if (lidaNaCarga)
            versoes << modelo.trabalho(modelo.rowOf(arquivo)).nome();
        bool igualAPrimeira = false;
        connect(&seguidor, &FolderFollower::changes,
                [&](const QList<Trabalho>& lidos, const QList<QByteArray>&) {
                    for (const Trabalho& t : lidos) {
                        if (t.nomeNativo() != "hoje.DGR")
                            continue;
                        versoes << t.nome();
                        if (versoes == QStringList{QStringLiteral("Primeira")})
                            igualAPrimeira =
                                regravarNoMesmoSegundo(arquivo, QStringLiteral("Segunda"));
                    }
                });
        seguidor.start();
        if (lidaNaCarga)
            igualAPrimeira = regravarNoMesmoSegundo(arquivo, QStringLiteral("Segunda"));
        else
            QVERIFY(RawNames::overwrite(arquivo, primeira));
        QTRY_VERIFY_WITH_TIMEOUT(!versoes.isEmpty(), 10000);
        QCOMPARE(versoes.first(), QStringLiteral("Primeira"));
        QVERIFY(igualAPrimeira);
        QTRY_COMPARE_WITH_TIMEOUT(versoes.last(), QStringLiteral("Segunda"), 10000);
    }
};

QTEST_GUILESS_MAIN(TestQuadroSegundos)
#include "tst_quadro_segundos.moc"
