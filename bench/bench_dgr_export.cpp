// Times `tipolux-dgr export` over 100,000 client files against `cat` over
// the same files into /dev/null, in one run on the same warm page cache, and
// reports the ratio and the tool's peak memory at two folder sizes (memory
// should stay flat, since the export streams).

#include "data/RegistroCliente.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kPastas = 100;
constexpr int kArquivosPorPasta = 1000;
constexpr int kRodadas = 5;

struct Medida {
    double segundos;
    long picoKb;
};

// Runs the program with standard output to /dev/null and waits for it.
Medida rodar(const std::vector<std::string>& argumentos)
{
    std::vector<char*> argv;
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int estado = 0;
    struct rusage uso;
    ::wait4(pid, &estado, 0, &uso);
    const auto fim = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&acoes);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "%s falhou (estado %d)\n", argv[0], estado);
        std::exit(1);
    }
    return {std::chrono::duration<double>(fim - inicio).count(), uso.ru_maxrss};
}

// cat over every file, in as few runs as the argument-size limit allows.
Medida rodarCat(const std::vector<std::string>& arquivos)
{
    const std::size_t limite = std::size_t(sysconf(_SC_ARG_MAX)) / 2;
    Medida total{0, 0};
    std::size_t i = 0;
    while (i < arquivos.size()) {
        std::vector<std::string> argumentos{"cat"};
        std::size_t bytes = 0;
        while (i < arquivos.size() && bytes + arquivos[i].size() + 1 + sizeof(char*) < limite) {
            bytes += arquivos[i].size() + 1 + sizeof(char*);
            argumentos.push_back(arquivos[i++]);
        }
        const Medida m = rodar(argumentos);
        total.segundos += m.segundos;
        total.picoKb = std::max(total.picoKb, m.picoKb);
    }
    return total;
}

std::vector<std::string> criarArquivos()
{
    static const char* const nomes[] = {"João da Silva", "Maria Conceição", "José, \"Zé\" Souza",
                                        "Ana Lúcia Araújo"};
    static const char* const servicos[] = {"Convite de casamento", "Cartões de visita",
                                           "Etiquetas"};
    std::vector<std::string> arquivos;
    for (int p = 0; p < kPastas; ++p) {
        char pasta[16];
        std::snprintf(pasta, sizeof pasta, "p%03d", p);
        ::mkdir(pasta, 0755);
        for (int a = 0; a < kArquivosPorPasta; ++a) {
            const int n = p * kArquivosPorPasta + a;
            TRegistroCliente r;
            std::memset(&r, 0, sizeof r);
            for (int s = 0; s < kNumeroSlots; ++s)
                gravarTextoNoSlot(r, s, QString());
            gravarTextoNoSlot(r, 0, QString::fromUtf8(nomes[n % 4]));
            gravarTextoNoSlot(r, 1, QStringLiteral("Rua das Acácias, %1").arg(n));
            gravarTextoNoSlot(r, 2, QStringLiteral("São Paulo"));
            gravarTextoNoSlot(r, 3, QStringLiteral("SP"));
            gravarTextoNoSlot(
                r, 5, QStringLiteral("(11) 5555-%1").arg(n % 10000, 4, 10, QLatin1Char('0')));
            gravarTextoNoSlot(r, 6, QString::fromUtf8(servicos[n % 3]));
            gravarTextoNoSlot(r, 15, QStringLiteral("%1/06/2026").arg(1 + n % 28));
            gravarTextoNoSlot(r, 16, QStringLiteral("19:30"));
            gravarTextoNoSlot(r, 17, QStringLiteral("Igreja Matriz\nSalão de festas"));
            char nome[32];
            std::snprintf(nome, sizeof nome, "%s/c%06d.DGR", pasta, n);
            const int fd = ::open(nome, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, &r, sizeof r) != ssize_t(sizeof r)) {
                std::perror(nome);
                std::exit(1);
            }
            ::close(fd);
            arquivos.emplace_back(nome);
        }
    }
    return arquivos;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    QTemporaryDir raiz;
    if (!raiz.isValid() || !QDir::setCurrent(raiz.path())) {
        std::fprintf(stderr, "não foi possível criar a pasta temporária\n");
        return 1;
    }
    std::printf("criando %d arquivos em %s...\n", kPastas * kArquivosPorPasta,
                qPrintable(raiz.path()));
    std::fflush(stdout);
    const std::vector<std::string> arquivos = criarArquivos();

    const std::vector<std::string> exportarTudo{TIPOLUX_DGR, "export", "--recursive", "."};
    std::vector<std::string> exportarDezPastas{TIPOLUX_DGR, "export"};
    for (int p = 0; p < kPastas / 10; ++p) {
        char pasta[16];
        std::snprintf(pasta, sizeof pasta, "p%03d", p);
        exportarDezPastas.emplace_back(pasta);
    }

    // One untimed pass of each so both find the files in the page cache.
    rodarCat(arquivos);
    rodar(exportarTudo);

    std::vector<double> tempoCat, tempoExport;
    long picoExport = 0;
    for (int i = 0; i < kRodadas; ++i) {
        tempoCat.push_back(rodarCat(arquivos).segundos);
        const Medida m = rodar(exportarTudo);
        tempoExport.push_back(m.segundos);
        picoExport = std::max(picoExport, m.picoKb);
    }
    const Medida pequena = rodar(exportarDezPastas);

    const double cat = mediana(tempoCat);
    const double exportar = mediana(tempoExport);
    std::printf("arquivos: %zu (%d rodadas, mediana)\n", arquivos.size(), kRodadas);
    std::printf("cat > /dev/null:     %.3f s\n", cat);
    std::printf("tipolux-dgr export:  %.3f s\n", exportar);
    std::printf("razão export/cat:    %.2f (meta: no máximo 2.00) %s\n", exportar / cat,
                exportar / cat <= 2.0 ? "ok" : "ACIMA DA META");
    std::printf("pico de memória do export: %ld KiB com %d arquivos, %ld KiB com %zu\n",
                pequena.picoKb, kArquivosPorPasta * kPastas / 10, picoExport, arquivos.size());
    return 0;
}
