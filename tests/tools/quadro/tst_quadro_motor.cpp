#include "tests/tools/quadro/FolderHookGuards.h"
#include "tests/tools/quadro/PastaDeTeste.h"
#include "tools/quadro/FolderWatcher.h"
#include "tools/quadro/JanelaQuadro.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// What the probe saw: calls from the window's thread, and from any other.
std::atomic<int> g_daJanela{0};
std::atomic<int> g_deFora{0};
std::atomic<const char*> g_primeiraDaJanela{nullptr};

void registrar(const char* oque)
{
    if (QThread::currentThread() == qApp->thread()) {
        ++g_daJanela;
        const char* nenhuma = nullptr;
        g_primeiraDaJanela.compare_exchange_strong(nenhuma, oque);
    } else {
        ++g_deFora;
    }
}

// A folder that holds every read until told: as a server far away does.
std::atomic<bool> g_reter{false};
std::atomic<int> g_lendo{0};

void reter(const char* oque)
{
    if (std::strcmp(oque, "read") != 0)
        return;
    ++g_lendo;
    while (g_reter.load())
        QThread::msleep(1);
}

// Holds every file's identity asked off the window's thread until told, as
// a share that answers slowly does.
std::atomic<bool> g_reterConferencia{false};
std::atomic<int> g_conferindo{0};

void reterConferencia(const char* oque)
{
    if (std::strcmp(oque, "stat") != 0 || QThread::currentThread() == qApp->thread())
        return;
    ++g_conferindo;
    while (g_reterConferencia.load())
        QThread::msleep(1);
}

} // namespace

// The board's engine inside the window: the window's thread never waits on
// the folder, and the count in the status line stays true while files go.
class TestQuadroMotor : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaDeTeste> m_pasta;

    static QString contagem(JanelaQuadro& janela)
    {
        static const QRegularExpression forma(QStringLiteral("^\\d+ de \\d+ arquivos$"));
        for (QLabel* rotulo : janela.statusBar()->findChildren<QLabel*>()) {
            if (forma.match(rotulo->text()).hasMatch())
                return rotulo->text();
        }
        return {};
    }

    // Loads the folder in the window and waits until it follows it.
    static bool abrir(JanelaQuadro& janela, const QString& pasta)
    {
        QSignalSpy olhou(&janela.watcher(), &FolderWatcher::lookedAtAll);
        janela.abrirPasta(pasta);
        return olhou.wait(20000);
    }

private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaDeTeste>();
        m_pasta->criar();
    }

    // Loading, following a save, a removal and a new file, and a reload by
    // F5: every call into the file system is made off the window's thread.
    void theWindowsThreadNeverCallsTheFileSystem()
    {
        g_daJanela = 0;
        g_deFora = 0;
        g_primeiraDaJanela = nullptr;
        const ProbeGuard guarda(&registrar);
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(abrir(janela, m_pasta->dir.path()));
        QVERIFY(RawNames::overwrite(m_pasta->caminho("hoje.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Outro")}})));
        QVERIFY(RawNames::writeFile(m_pasta->caminho("novo.DGR"),
                                    RecordFiles::recordBytes({{"Nome", QStringLiteral("Novo")}})));
        QVERIFY(::unlink(m_pasta->caminho("passado.DGR").constData()) == 0);
        QTRY_COMPARE(janela.modelo().rowCount(), 10);
        QTRY_VERIFY(janela.modelo().rowOf(m_pasta->caminho("novo.DGR")) >= 0);

        QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
        QTest::keyClick(&janela, Qt::Key_F5);
        QVERIFY(fim.wait(10000));
        QCOMPARE(janela.modelo().rowCount(), 10);

        QVERIFY2(g_daJanela == 0, g_primeiraDaJanela.load());
        QVERIFY(g_deFora > 0);
    }

    // A folder seen before shows its rows from the board's cache before any
    // of its files is asked for its identity, and the status line says the
    // files are being checked.
    void aFolderSeenBeforeShowsItsRowsBeforeAnyFileIsAsked()
    {
        g_conferindo = 0;
        const auto soltar = qScopeGuard([] { g_reterConferencia = false; });
        const ProbeGuard guarda(&reterConferencia);
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(abrir(janela, m_pasta->dir.path()));

        g_reterConferencia = true;
        QSignalSpy fim(&janela.loader(), &FolderLoader::finished);
        QTest::keyClick(&janela, Qt::Key_F5);
        QTRY_VERIFY(g_conferindo >= 1);
        QTRY_COMPARE(janela.modelo().rowCount(), 10);
        const auto conferindo = [&] {
            for (QLabel* rotulo : janela.statusBar()->findChildren<QLabel*>()) {
                if (rotulo->isVisible() && rotulo->text().startsWith(QStringLiteral("Conferindo")))
                    return rotulo->text();
            }
            return QString();
        };
        QTRY_VERIFY(!conferindo().isEmpty());
        g_reterConferencia = false;
        QVERIFY(fim.wait(10000));
        QCOMPARE(janela.modelo().rowCount(), 10);
        QCOMPARE(conferindo(), QString());
    }

    // A load held up by a slow folder leaves the program's shared pool of
    // threads free: Qt paints the window with its help, so a load on those
    // threads froze every paint until its reads came back.
    void aSlowLoadLeavesThePaintersThreadsFree()
    {
        for (int i = 0; i < 4 * QThread::idealThreadCount(); ++i)
            QVERIFY(RawNames::writeFile(m_pasta->caminho("x" + QByteArray::number(i) + ".DGR"),
                                        RecordFiles::recordBytes({{"Nome", QStringLiteral("X")}})));
        g_lendo = 0;
        g_reter = true;
        const auto soltar = qScopeGuard([] { g_reter = false; });
        const ProbeGuard guarda(&reter);
        FolderLoader carregador;
        QSignalSpy fim(&carregador, &FolderLoader::finished);
        carregador.load(m_pasta->dir.path(), false);
        QTRY_VERIFY(g_lendo >= 2);

        // Shared: a task run late must not outlive what it releases.
        const auto feito = std::make_shared<QSemaphore>();
        QThreadPool::globalInstance()->start([feito] { feito->release(); });
        QVERIFY(feito->tryAcquire(1, 5000));
        g_reter = false;
        QVERIFY(fim.wait(10000));
    }

    // Files leave the folder one by one, shown or hidden by the search: after
    // each, the count says how many are shown of how many there are.
    void theCountFollowsFilesLeavingTheFolder()
    {
        JanelaQuadro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(abrir(janela, m_pasta->dir.path()));
        // The test's jobs are past: every date is to be shown.
        for (QCheckBox* chave : janela.findChildren<QCheckBox*>()) {
            if (chave->text().contains(QStringLiteral("próximos")) && chave->isChecked())
                QTest::mouseClick(chave, Qt::LeftButton);
        }
        QTest::keyClicks(janela.findChild<QLineEdit*>(), QStringLiteral("joa"));
        QTRY_COMPARE(contagem(janela), QStringLiteral("2 de 10 arquivos"));

        const QList<std::pair<QByteArray, QString>> passos{
            {"hoje.DGR", QStringLiteral("1 de 9 arquivos")},   // shown
            {"semana.dgr", QStringLiteral("1 de 8 arquivos")}, // hidden by the search
            {PastaDeTeste::kNomeAntigo, QStringLiteral("0 de 7 arquivos")},
            {"vazio.DGR", QStringLiteral("0 de 6 arquivos")},
        };
        const QByteArray fora = m_pasta->caminho("sub");
        for (const auto& [nome, esperado] : passos) {
            QVERIFY(std::rename(m_pasta->caminho(nome).constData(),
                                (fora + '/' + nome).constData()) == 0);
            QTRY_COMPARE(contagem(janela), esperado);
        }
        ::unlink((fora + '/' + PastaDeTeste::kNomeAntigo).constData());
    }
};

QTEST_MAIN(TestQuadroMotor)
#include "tst_quadro_motor.moc"
