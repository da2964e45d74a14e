// The job board as a person meets it, a whole process on an X server: from
// the start of `tipolux-quadro FOLDER` to the moment its window shows the
// full count "N de N arquivos" and its event loop is idle, against
// `tipolux-dgr export -o /dev/null FOLDER` on the same folder in the same
// run, at 10,000 and at 50,000 files, in a folder whose jobs are half past
// and in one where all are still to come (every row shown); the growth from
// one to the other; the time of a second opening, from the board's cache; the
// peak memory a row costs above the board of an empty folder; the longest
// the window took to answer a ping while it loaded, and while 20,000 files
// are moved out of a folder it shows. Behind a folder that
// answers every call 2 ms late (a FUSE mount, where python3-fuse is there):
// the longest pause while it loads and how soon it quits when closed then.
//
// The board has read the whole folder once it follows it: its following
// thread ("quadro-acompanhamento") is started right after the last rows
// are in, so that is what is waited for, then two pings answered in a row
// say the count has been painted.

#include "bench/bench_startup_x11.h"
#include "bench/BenchFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kRodadas = 5;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Whether the process has a thread of this name (cut to the system's 15 bytes).
bool temThread(pid_t pid, const char* nome)
{
    const QString tarefas = QStringLiteral("/proc/%1/task").arg(pid);
    const QByteArray procurado = QByteArray(nome).left(15);
    for (const QString& tid : QDir(tarefas).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tarefas + u'/' + tid + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == procurado)
            return true;
    }
    return false;
}

bool segueAPasta(pid_t pid)
{
    return temThread(pid, "quadro-acompanhamento");
}

double exportar(const QByteArray& pasta)
{
    QByteArray programa(TIPOLUX_DGR), comando("export"), opcao("-o"), destino("/dev/null");
    QByteArray alvo = pasta;
    char* argv[] = {programa.data(), comando.data(), opcao.data(),
                    destino.data(),  alvo.data(),    nullptr};
    QElapsedTimer relogio;
    relogio.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "tipolux-dgr export falhou (estado %d)\n", estado);
        std::exit(1);
    }
    return double(relogio.nsecsElapsed()) / 1e9;
}

Run quadro(const XSession& tela, const QByteArray& pasta, double fecharDepois = 0)
{
    return runProgram(tela, {TIPOLUX_QUADRO, pasta.toStdString()}, segueAPasta, fecharDepois);
}

struct Medida {
    double quadro = 0;
    double exportacao = 0;
    long picoKb = 0;
    double pausa = 0;
};

// Where the board keeps its cache of folders in this run.
QString g_cache;

// `segunda`: the board has seen the folder before, and its cache holds its
// rows; otherwise each run begins without a cache.
Medida medir(const XSession& tela, const QByteArray& pasta, bool segunda)
{
    std::vector<double> quadros, exportacoes;
    Medida m;
    exportar(pasta); // warms the page cache for both
    QDir(g_cache).removeRecursively();
    if (segunda)
        quadro(tela, pasta);
    for (int i = 0; i < kRodadas; ++i) {
        exportacoes.push_back(exportar(pasta));
        if (!segunda)
            QDir(g_cache).removeRecursively();
        const Run r = quadro(tela, pasta);
        quadros.push_back(r.shownIdleSeconds);
        m.picoKb = std::max(m.picoKb, r.peakKb);
        m.pausa = std::max(m.pausa, r.longestPingSeconds);
    }
    m.quadro = mediana(quadros);
    m.exportacao = mediana(exportacoes);
    return m;
}

// A slow view of `origem` at `ponto`, or false where FUSE or python3-fuse is missing.
bool montarDevagar(QProcess& servidor, const QString& origem, const QString& ponto)
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0 ||
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import fuse")}) != 0)
        return false;
    servidor.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(SLOWFS_PY), origem, ponto, QStringLiteral("2")});
    for (int i = 0; i < 100; ++i) {
        QThread::msleep(50);
        if (QFile::exists(ponto + QStringLiteral("/c0.DGR")))
            return true;
    }
    return false;
}

} // namespace

int main()
{
    QTemporaryDir base;
    // The board remembers its folder: not in the user's own settings.
    qputenv("XDG_CONFIG_HOME", base.filePath(QStringLiteral("config")).toLocal8Bit());
    g_cache = base.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", g_cache.toLocal8Bit());
    XSession tela;

    const QByteArray vazia = base.filePath(QStringLiteral("vazia")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(vazia));
    long picoVazio = 0;
    std::vector<double> vazios;
    for (int i = 0; i < kRodadas; ++i) {
        const Run r = quadro(tela, vazia);
        picoVazio = std::max(picoVazio, r.peakKb);
        vazios.push_back(r.shownIdleSeconds);
    }
    // What every opening costs before its first file: the process, the
    // toolkit, the window.
    std::printf("pasta vazia: o quadro leva %.0f ms do início até a janela parada\n",
                mediana(vazios) * 1e3);

    for (const FormaDaPasta forma : {FormaDaPasta::MetadePassada, FormaDaPasta::TodosPorVir}) {
        const bool todos = forma == FormaDaPasta::TodosPorVir;
        const char* nomeDaForma = todos ? "todos por vir" : "metade passados";
        double tempo10 = 0;
        for (const int arquivos : {10000, 50000}) {
            const QByteArray pasta =
                base.filePath(QStringLiteral("p%1-%2").arg(arquivos).arg(int(todos))).toLocal8Bit();
            QDir().mkpath(QString::fromLocal8Bit(pasta));
            criarArquivosDeClientes(pasta, arquivos, forma);
            const Medida m = medir(tela, pasta, false);
            std::printf("%s, %d arquivos, do início a \"%d de %d arquivos\": quadro %.0f ms, "
                        "tipolux-dgr export %.0f ms, razão %.2f (limite 1.5)\n",
                        nomeDaForma, arquivos, arquivos, arquivos, m.quadro * 1e3,
                        m.exportacao * 1e3, m.quadro / m.exportacao);
            std::printf("%s, %d arquivos: memória de pico %ld KB, %.2f KB por linha acima do "
                        "quadro vazio (%ld KB; limite 1.0); a janela levou no máximo %.0f ms para "
                        "responder (limite 100)\n",
                        nomeDaForma, arquivos, m.picoKb, double(m.picoKb - picoVazio) / arquivos,
                        picoVazio, m.pausa * 1e3);
            const Medida segunda = medir(tela, pasta, true);
            std::printf("%s, %d arquivos, segunda abertura, do cache: %.0f ms, razão %.2f da "
                        "primeira; a janela levou no máximo %.0f ms para responder\n",
                        nomeDaForma, arquivos, segunda.quadro * 1e3, segunda.quadro / m.quadro,
                        segunda.pausa * 1e3);
            if (arquivos == 10000)
                tempo10 = m.quadro;
            else
                std::printf("%s: de 10.000 a 50.000 arquivos o quadro leva %.2fx o tempo "
                            "(limite 5.5)\n",
                            nomeDaForma, m.quadro / tempo10);
            QDir(QString::fromLocal8Bit(pasta)).removeRecursively();
        }
    }

    // 20,000 files moved out of the folder, one rename after the other as a
    // file manager does, while the board shows them: the longest the window
    // took to answer meanwhile, until it has taken in the last removal.
    {
        const QByteArray pasta = base.filePath(QStringLiteral("p20000")).toLocal8Bit();
        const QByteArray fora = base.filePath(QStringLiteral("fora")).toLocal8Bit();
        QDir().mkpath(QString::fromLocal8Bit(pasta));
        QDir().mkpath(QString::fromLocal8Bit(fora));
        constexpr int kMovidos = 20000;
        criarArquivosDeClientes(pasta, kMovidos);
        double movendo = 0;
        const Run r = runProgram(
            tela, {TIPOLUX_QUADRO, pasta.toStdString()}, segueAPasta, 0,
            [&] {
                QElapsedTimer relogio;
                relogio.start();
                for (int n = 0; n < kMovidos; ++n) {
                    const QByteArray nome = "/c" + QByteArray::number(n) + ".DGR";
                    if (::rename((pasta + nome).constData(), (fora + nome).constData()) != 0) {
                        std::perror(nome.constData());
                        std::exit(1);
                    }
                }
                movendo = double(relogio.nsecsElapsed()) / 1e9;
            },
            3.0);
        std::printf("20.000 arquivos movidos para fora da pasta em %.1f s: a janela levou no "
                    "máximo %.0f ms para responder enquanto saíam (limite 500 ms)\n",
                    movendo, r.longestPingWhileWorkingSeconds * 1e3);
    }

    // Behind a slow folder: a load that takes seconds.
    const QString origem = base.filePath(QStringLiteral("lenta-origem"));
    const QString ponto = base.filePath(QStringLiteral("lenta"));
    QDir().mkpath(origem);
    QDir().mkpath(ponto);
    criarArquivosDeClientes(origem.toLocal8Bit(), 2000);
    QProcess servidor;
    if (!montarDevagar(servidor, origem, ponto)) {
        std::printf("pasta lenta: sem FUSE ou python3-fuse, não medida\n");
    } else {
        const Run inteira = quadro(tela, ponto.toLocal8Bit());
        const Run fechada = quadro(tela, ponto.toLocal8Bit(), inteira.shownIdleSeconds / 2);
        std::printf("pasta que responde 2 ms depois, 2.000 arquivos: lida em %.1f s, a janela "
                    "levou no máximo %.0f ms para responder; fechada no meio da leitura, saiu "
                    "em %.0f ms (alvo 100 ms)\n",
                    inteira.shownIdleSeconds, inteira.longestPingSeconds * 1e3,
                    fechada.closeSeconds * 1e3);
    }
    if (servidor.state() != QProcess::NotRunning) {
        // Lazily: the last board, closed in the middle of its reading, may
        // still be leaving the folder.
        QProcess::execute(QStringLiteral("fusermount"),
                          {QStringLiteral("-u"), QStringLiteral("-z"), ponto});
        if (!servidor.waitForFinished(5000))
            servidor.kill();
    }
    return 0;
}
