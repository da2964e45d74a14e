#include "tests/tools/quadro/FolderHookGuards.h"
#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/FolderFollower.h"
#include "tools/quadro/FolderLoader.h"
#include "tools/quadro/FolderWatcher.h"
#include "tools/quadro/InotifyCalls.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// One way a file of the folder changes: the new record written to `caminho`,
// or the file taken away; true when the change was made.
using Mudanca = bool (*)(const PastaDeTeste& pasta, const QByteArray& caminho,
                         const QByteArray& novo);

// Same length, same inode: only the modification time tells.
bool gravadoNoLugar(const PastaDeTeste&, const QByteArray& caminho, const QByteArray& novo)
{
    return RawNames::overwrite(caminho, novo);
}

bool gravadoERenomeado(const PastaDeTeste& pasta, const QByteArray& caminho, const QByteArray& novo)
{
    const QByteArray temporario = pasta.caminho(".hoje.DGR.tmp");
    return RawNames::writeFile(temporario, novo) &&
           std::rename(temporario.constData(), caminho.constData()) == 0;
}

bool copiado(const PastaDeTeste&, const QByteArray& caminho, const QByteArray& novo)
{
    return RawNames::writeFile(caminho, novo);
}

bool apagado(const PastaDeTeste&, const QByteArray& caminho, const QByteArray&)
{
    return ::unlink(caminho.constData()) == 0;
}

// A system whose inotify limits are reached: no more instances, or no more
// watches.
int semInstancias(int)
{
    errno = EMFILE;
    return -1;
}

int semVigias(int, const char*, uint32_t)
{
    errno = ENOSPC;
    return -1;
}

// Another program writing into the folder: a shell that rewrites one file
// in place, over and over, until it is stopped.
class Escritor {
public:
    Escritor(const QByteArray& arquivo, const QByteArray& registro)
    {
        const QString modelo = QString::fromLocal8Bit(arquivo) + QStringLiteral(".modelo");
        QFile f(modelo);
        f.open(QIODevice::WriteOnly);
        f.write(registro);
        f.close();
        m_shell.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("while :; do cat \"$1\" > \"$2\"; sleep 0.01; done"),
                       QStringLiteral("escritor"), modelo, QString::fromLocal8Bit(arquivo)});
        m_shell.waitForStarted();
    }
    ~Escritor()
    {
        m_shell.kill();
        m_shell.waitForFinished();
    }
    bool escrevendo() const { return m_shell.state() == QProcess::Running; }

private:
    QProcess m_shell;
};

std::atomic<int> g_listagens{0};

void contarListagens(const char* oque)
{
    if (std::strcmp(oque, "list") == 0)
        ++g_listagens;
}

} // namespace

Q_DECLARE_METATYPE(Mudanca)

// A board that follows its folder: each kind of change reaches its row within
// a second, and only the changed file is read again.
class TestQuadroSeguidor : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDeTeste> m_pasta;
    std::unique_ptr<ModeloTrabalhos> m_modelo;
    std::unique_ptr<FolderWatcher> m_watcher;

    QString cliente(const QByteArray& nome) const
    {
        const int linha = m_modelo->rowOf(m_pasta->caminho(nome));
        return linha < 0 ? QString() : m_modelo->trabalho(linha).nome();
    }

    // Follows the folder and waits for the first look, which catches up
    // with the changes made while the rows were read.
    void seguir()
    {
        QSignalSpy olhou(m_watcher.get(), &FolderWatcher::lookedAtAll);
        m_watcher->follow(m_pasta->dir.path(), false);
        QVERIFY(olhou.wait(10000));
    }

private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaDeTeste>();
        m_pasta->criar();
        m_modelo = std::make_unique<ModeloTrabalhos>();
        FolderLoader carregador;
        connect(&carregador, &FolderLoader::batch, m_modelo.get(), &ModeloTrabalhos::append);
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(m_pasta->dir.path(), false);
        QVERIFY(fim.wait(10000));
        m_watcher = std::make_unique<FolderWatcher>(m_modelo.get());
        // The limits' test starts its own following under a system of its own.
        if (!QByteArray(QTest::currentTestFunction()).startsWith("limite"))
            seguir();
    }

    void cleanup()
    {
        m_watcher.reset();
        m_modelo.reset();
        m_pasta.reset();
    }

    void aChangedFileShowsInItsRow_data()
    {
        QTest::addColumn<Mudanca>("mudanca");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("linhas");
        QTest::newRow("gravado no lugar")
            << &gravadoNoLugar << QByteArray("hoje.DGR") << QStringLiteral("João Alterado") << 10;
        // The name from an old disk cannot be given to Qt's watcher, and a
        // write in place changes no name in the folder.
        QTest::newRow("nome de disco antigo, gravado no lugar")
            << &gravadoNoLugar << QByteArray(PastaDeTeste::kNomeAntigo)
            << QStringLiteral("João Alterado") << 10;
        QTest::newRow("gravado e renomeado") << &gravadoERenomeado << QByteArray("hoje.DGR")
                                             << QStringLiteral("João Alterado") << 10;
        QTest::newRow("copiado para a pasta")
            << &copiado << QByteArray("novo.DGR") << QStringLiteral("João Alterado") << 11;
        QTest::newRow("apagado") << &apagado << QByteArray("passado.DGR") << QString() << 9;
    }

    void aChangedFileShowsInItsRow()
    {
        QFETCH(Mudanca, mudanca);
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, esperado);
        QFETCH(int, linhas);
        QSignalSpy recargas(m_modelo.get(), &QAbstractItemModel::modelReset);
        const auto textoDeOutraLinha = [&] {
            return m_modelo->trabalho(m_modelo->rowOf(m_pasta->caminho("semana.dgr")))
                .busca()
                .constData();
        };
        const char* antes = textoDeOutraLinha();

        const QByteArray novo =
            RecordFiles::recordBytes({{"Nome", QStringLiteral("João Alterado")}});
        const QByteArray caminho = m_pasta->caminho(arquivo);
        QVERIFY(mudanca(*m_pasta, caminho, novo));
        QTRY_COMPARE_WITH_TIMEOUT(cliente(arquivo), esperado, 1000);
        QCOMPARE(m_modelo->rowCount(), linhas);
        QCOMPARE(recargas.count(), 0);
        QCOMPARE(textoDeOutraLinha(), antes);

        // The file stays followed after its change: a second save shows too.
        if (!esperado.isEmpty()) {
            QVERIFY(RawNames::overwrite(
                caminho, RecordFiles::recordBytes({{"Nome", QStringLiteral("Segunda")}})));
            QTRY_COMPARE_WITH_TIMEOUT(cliente(arquivo), QStringLiteral("Segunda"), 1000);
        }
    }

    // One file rewritten every 10 ms by another program never holds back
    // the others, and its own row follows it too.
    void aFileRewrittenAllTheTimeHoldsNoOtherBack()
    {
        const Escritor escritor(m_pasta->caminho("hoje.DGR"),
                                RecordFiles::recordBytes({{"Nome", QStringLiteral("Ocupado")}}));
        QTRY_COMPARE_WITH_TIMEOUT(cliente("hoje.DGR"), QStringLiteral("Ocupado"), 5000);
        for (const char* nome : {"Primeira", "Segunda"}) {
            QVERIFY(
                RawNames::overwrite(m_pasta->caminho("passado.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QString::fromUtf8(nome)}})));
            QTRY_COMPARE_WITH_TIMEOUT(cliente("passado.DGR"), QString::fromUtf8(nome), 5000);
            QVERIFY(escritor.escrevendo());
        }
    }

    // The load's watch, set up before it listed the folder, is the
    // follower's: what was saved since the rows were read reaches them
    // without a second walk through the folder.
    void theLoadsWatchCatchesUpWithoutASecondWalk()
    {
        m_watcher.reset();
        ModeloTrabalhos modelo;
        FolderLoader carregador;
        connect(&carregador, &FolderLoader::batch, &modelo, &ModeloTrabalhos::append);
        connect(&carregador, &FolderLoader::changes, &modelo, &ModeloTrabalhos::apply);
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(m_pasta->dir.path(), false, {});
        QVERIFY(fim.wait(10000));
        QVERIFY(RawNames::overwrite(
            m_pasta->caminho("hoje.DGR"),
            RecordFiles::recordBytes({{"Nome", QStringLiteral("Depois da leitura")}})));
        QVERIFY(::unlink(m_pasta->caminho("passado.DGR").constData()) == 0);

        g_listagens = 0;
        const ProbeGuard sonda(&contarListagens);
        FolderWatcher watcher(&modelo);
        QSignalSpy olhou(&watcher, &FolderWatcher::lookedAtAll);
        watcher.follow(m_pasta->dir.path(), false, carregador.takeWatch());
        QVERIFY(olhou.wait(5000));
        QCOMPARE(modelo.trabalho(modelo.rowOf(m_pasta->caminho("hoje.DGR"))).nome(),
                 QStringLiteral("Depois da leitura"));
        QCOMPARE(modelo.rowCount(), 9);
        QCOMPARE(g_listagens.load(), 0);
        // And it goes on following.
        QVERIFY(RawNames::overwrite(m_pasta->caminho("semana.dgr"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Mais")}})));
        QTRY_COMPARE_WITH_TIMEOUT(
            modelo.trabalho(modelo.rowOf(m_pasta->caminho("semana.dgr"))).nome(),
            QStringLiteral("Mais"), 1000);
    }

    // Where the system gives no more watches, the board says so and looks
    // at the folder on its own.
    void anInotifyLimitIsSaidAndTheFolderLookedAt_data()
    {
        QTest::addColumn<bool>("semInstancia");
        QTest::newRow("max_user_instances") << true;
        QTest::newRow("max_user_watches") << false;
    }

    void anInotifyLimitIsSaidAndTheFolderLookedAt()
    {
        QFETCH(bool, semInstancia);
        InotifyCalls calls = InotifyCalls::current();
        if (semInstancia)
            calls.init = &semInstancias;
        else
            calls.addWatch = &semVigias;
        const InotifyGuard guarda(calls);
        seguir();
        QTRY_VERIFY(m_watcher->situation().contains(QStringLiteral("limite do inotify")));
        QVERIFY(RawNames::overwrite(m_pasta->caminho("hoje.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Visto")}})));
        QTRY_COMPARE_WITH_TIMEOUT(cliente("hoje.DGR"), QStringLiteral("Visto"), 10000);
        QVERIFY(::unlink(m_pasta->caminho("passado.DGR").constData()) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_modelo->rowCount(), 9, 10000);
    }

    // The folder removed or renamed: the board says so, keeps its rows, and
    // follows the folder again once it is back under its name.
    // A row read over SMB itself knows no inode of the mount's: the first
    // look must take the file for the version read, not read it again (at
    // 10,000 jobs on a share, every one of them).
    void rowsWithoutTheMountsInodeAreNotReadAgain()
    {
        QHash<QByteArray, FolderFollower::Known> known;
        for (const Trabalho& t : m_modelo->trabalhos()) {
            Identidade semInode = t.identidade();
            semInode.inode = 0;
            known.insert(t.nomeNativo(), {semInode, 0, 0});
        }
        static std::atomic_int lidos;
        lidos = 0;
        const ProbeGuard probe([](const char* what) {
            if (std::strcmp(what, "read") == 0)
                ++lidos;
        });
        FolderFollower seguidor(m_pasta->raiz, false, known,
                                std::make_shared<std::atomic_bool>(false));
        QSignalSpy olhou(&seguidor, &FolderFollower::lookedAtAll);
        seguidor.start();
        QVERIFY(olhou.count() > 0 || olhou.wait(10000));
        QCOMPARE(lidos.load(), 0);
    }

    // The board's window is half gone when its watcher goes: a word then
    // reached text the window had already freed.
    void aWatcherSaysNothingAsItGoes()
    {
        const QByteArray raiz = m_pasta->raiz;
        const QByteArray longe = raiz + ".longe";
        QVERIFY(std::rename(raiz.constData(), longe.constData()) == 0);
        QTRY_VERIFY(!m_watcher->situation().isEmpty());
        int ditos = 0;
        QObject ouvinte;
        connect(m_watcher.get(), &FolderWatcher::situationChanged, &ouvinte, [&ditos] { ++ditos; });
        m_watcher.reset();
        QCOMPARE(ditos, 0);
        QVERIFY(std::rename(longe.constData(), raiz.constData()) == 0);
    }

    void aFolderThatGoesAndComesBackIsFollowedAgain_data()
    {
        QTest::addColumn<bool>("renomeada");
        QTest::newRow("renomeada e de volta") << true;
        QTest::newRow("apagada e feita de novo") << false;
    }

    void aFolderThatGoesAndComesBackIsFollowedAgain()
    {
        QFETCH(bool, renomeada);
        const QByteArray raiz = m_pasta->raiz;
        const QByteArray longe = raiz + ".longe";
        const QByteArray novo = RecordFiles::recordBytes({{"Nome", QStringLiteral("De volta")}});
        if (renomeada) {
            QVERIFY(std::rename(raiz.constData(), longe.constData()) == 0);
        } else {
            ::unlink(m_pasta->caminho(PastaDeTeste::kNomeAntigo).constData());
            QVERIFY(QDir(QString::fromLocal8Bit(raiz)).removeRecursively());
        }
        QTRY_VERIFY(m_watcher->situation().contains(QStringLiteral("removida ou renomeada")));
        if (renomeada)
            QCOMPARE(m_modelo->rowCount(), 10);

        if (renomeada) {
            QVERIFY(std::rename(longe.constData(), raiz.constData()) == 0);
        } else {
            QVERIFY(::mkdir(raiz.constData(), 0755) == 0);
            QVERIFY(RawNames::writeFile(m_pasta->caminho("hoje.DGR"), novo));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->situation(), QString(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_modelo->rowCount(), renomeada ? 10 : 1, 5000);
        QVERIFY(
            RawNames::overwrite(m_pasta->caminho("hoje.DGR"),
                                RecordFiles::recordBytes({{"Nome", QStringLiteral("Seguido")}})));
        QTRY_COMPARE_WITH_TIMEOUT(cliente("hoje.DGR"), QStringLiteral("Seguido"), 5000);
    }
};

QTEST_GUILESS_MAIN(TestQuadroSeguidor)
#include "tst_quadro_seguidor.moc"
