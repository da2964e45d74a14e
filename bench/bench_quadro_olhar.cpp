// The job board's look at a whole folder, as it makes one every two seconds
// on a network or FUSE folder: 10,000 files it already knows, none changed,
// against `stat` of every name of that folder (one listing, one fstatat a
// name), the least a look that must see every file's identity can do.
// Prints the ratio; the look should stay within 1.5 of it. Then, while the
// follower follows that folder as the board does, the time from a file
// rewritten in the written folder (on the share: by the server, as another
// counter's save) to the follower's report of it, at moments spread over
// its looks; the board promises 5 s.
//
//     bench_quadro_olhar                        a folder on the local disk
//     bench_quadro_olhar SERVER_DIR MOUNT_DIR   the files written into the
//         server's own folder, looked at through the mount of that folder
//         (scripts/test-share.sh runs it so on the loopback Samba share)

#include "bench/BenchFolders.h"
#include "tools/quadro/FolderFollower.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kArquivos = 10000;
constexpr int kRodadas = 5;
constexpr int kMudancas = 6;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The baseline: every name of the folder, and its state.
double statDeCadaNome(const QByteArray& pasta)
{
    QElapsedTimer relogio;
    relogio.start();
    DIR* dir = ::opendir(pasta.constData());
    if (!dir) {
        std::perror(pasta.constData());
        std::exit(1);
    }
    int vistos = 0;
    while (const dirent* entrada = ::readdir(dir)) {
        struct stat info;
        if (entrada->d_name[0] != '.' && ::fstatat(::dirfd(dir), entrada->d_name, &info, 0) == 0)
            ++vistos;
    }
    ::closedir(dir);
    if (vistos != kArquivos) {
        std::fprintf(stderr, "%s: %d arquivos vistos, %d esperados\n", pasta.constData(), vistos,
                     kArquivos);
        std::exit(1);
    }
    return double(relogio.nsecsElapsed()) / 1e9;
}

// One whole look by a follower that knows every file as it is now.
double olhar(const QByteArray& pasta, const QHash<QByteArray, FolderFollower::Known>& conhecidos)
{
    FolderFollower seguidor(pasta, false, conhecidos, std::make_shared<std::atomic_bool>(false));
    int lidos = 0;
    QObject::connect(&seguidor, &FolderFollower::changes,
                     [&lidos](const QList<Trabalho>& read, const QList<QByteArray>& gone) {
                         lidos += int(read.size() + gone.size());
                     });
    QElapsedTimer relogio;
    relogio.start();
    // Its first look is made at once, before start() returns.
    seguidor.start();
    const double tempo = double(relogio.nsecsElapsed()) / 1e9;
    if (lidos != 0) {
        std::fprintf(stderr, "a olhada leu de novo %d arquivos que não mudaram\n", lidos);
        std::exit(1);
    }
    return tempo;
}

// The longest and the median time from a rewritten file to its report, over
// changes made at moments spread over the follower's looks (on a local disk,
// inotify tells at once).
std::pair<double, double> ateAparecer(const QByteArray& escrita, const QByteArray& vista,
                                      const QHash<QByteArray, FolderFollower::Known>& conhecidos)
{
    FolderFollower seguidor(vista, false, conhecidos, std::make_shared<std::atomic_bool>(false));
    QByteArray esperado;
    QElapsedTimer desdeAMudanca;
    QEventLoop laco;
    QObject::connect(&seguidor, &FolderFollower::changes,
                     [&](const QList<Trabalho>& read, const QList<QByteArray>&) {
                         for (const Trabalho& t : read) {
                             if (t.nomeNativo() == esperado)
                                 laco.quit();
                         }
                     });
    QTimer desiste;
    desiste.setSingleShot(true);
    QObject::connect(&desiste, &QTimer::timeout, &laco, &QEventLoop::quit);
    seguidor.start();
    std::vector<double> tempos;
    for (int i = 0; i < kMudancas; ++i) {
        // At moments spread over a look's length on the share.
        QEventLoop pausa;
        QTimer::singleShot(100 + 700 * i, &pausa, &QEventLoop::quit);
        pausa.exec();
        esperado = "c" + QByteArray::number(i * 1637 % kArquivos) + ".DGR";
        criarArquivoDeCliente(escrita + '/' + esperado, i + 1);
        desdeAMudanca.start();
        desiste.start(30000);
        laco.exec();
        tempos.push_back(double(desdeAMudanca.nsecsElapsed()) / 1e9);
        // The file is known as it is now for the next round.
    }
    const double maior = *std::max_element(tempos.begin(), tempos.end());
    return {maior, mediana(tempos)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir local;
    QByteArray escrita;
    QByteArray vista;
    if (argc == 3) {
        escrita = QByteArray(argv[1]) + "/olhar-quadro";
        vista = QByteArray(argv[2]) + "/olhar-quadro";
    } else {
        escrita = vista = local.path().toLocal8Bit();
    }
    QDir().mkpath(QString::fromLocal8Bit(escrita));
    criarArquivosDeClientes(escrita, kArquivos);

    QHash<QByteArray, FolderFollower::Known> conhecidos;
    for (int n = 0; n < kArquivos; ++n) {
        const QByteArray nome = "c" + QByteArray::number(n) + ".DGR";
        const std::optional<Identidade> identidade = identidadeDe(vista + '/' + nome);
        if (!identidade) {
            std::fprintf(stderr, "%s/%s não se vê\n", vista.constData(), nome.constData());
            return 1;
        }
        conhecidos.insert(nome, {*identidade, 0});
    }

    statDeCadaNome(vista); // the same caches for both
    std::vector<double> olhadas, stats;
    for (int i = 0; i < kRodadas; ++i) {
        stats.push_back(statDeCadaNome(vista));
        olhadas.push_back(olhar(vista, conhecidos));
    }
    const double o = mediana(olhadas);
    const double s = mediana(stats);
    std::printf("uma olhada em %d arquivos sem mudança (%s): quadro %.1f ms, stat de cada nome "
                "%.1f ms, razão %.2f (limite 1.5)\n",
                kArquivos, argc == 3 ? "pela montagem" : "disco local", o * 1e3, s * 1e3, o / s);
    const auto [maior, meio] = ateAparecer(escrita, vista, conhecidos);
    std::printf("um arquivo regravado %s aparece em no máximo %.1f s (mediana %.1f s; "
                "prometido 5 s)\n",
                argc == 3 ? "no servidor" : "na pasta", maior, meio);
    if (argc == 3)
        QDir(QString::fromLocal8Bit(escrita)).removeRecursively();
    return o / s <= 1.5 ? 0 : 1;
}
