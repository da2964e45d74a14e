// What the data file operations cost next to the bare system calls they are
// built on, both measured in this run on the same file: reading a record and
// decoding its 25 slots against open + read + close, and the safe save
// against write + fsync + rename of the same bytes. Prints the two ratios.

#include "data/ArquivoDados.h"
#include "data/RegistroCliente.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Pasta {
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("cliente.DGR"));
    QByteArray nativo = QFile::encodeName(arquivo);
    QByteArray temporario = nativo + ".tmp";
    TRegistroCliente registro{};

    Pasta()
    {
        const QString texto = QStringLiteral("Gráfica São João, convite nº 1234 — ");
        for (int i = 0; i < kNumeroSlots; ++i)
            gravarTextoNoSlot(registro, i, texto.repeated(3));
        GravarArquivo(arquivo, registro);
    }
};

Pasta& pasta()
{
    static Pasta p;
    return p;
}

void falhar(benchmark::State& state, const char* passo)
{
    state.SkipWithError((std::string(passo) + ": " + std::strerror(errno)).c_str());
}

void leituraCrua(benchmark::State& state)
{
    char buffer[kTamanhoRegistro];
    for (auto _ : state) {
        const int fd = ::open(pasta().nativo.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::read(fd, buffer, sizeof buffer) != ssize_t(sizeof buffer))
            return falhar(state, "read");
        ::close(fd);
        benchmark::DoNotOptimize(buffer);
    }
}

void lerEDecodificar(benchmark::State& state)
{
    TRegistroCliente registro;
    for (auto _ : state) {
        LerArquivo(pasta().arquivo, registro);
        for (int i = 0; i < kNumeroSlots; ++i) {
            QString texto = textoDoSlot(registro, i);
            benchmark::DoNotOptimize(texto);
        }
    }
}

void gravacaoCrua(benchmark::State& state)
{
    const Pasta& p = pasta();
    for (auto _ : state) {
        const int fd =
            ::open(p.temporario.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, &p.registro, kTamanhoRegistro) != ssize_t(kTamanhoRegistro) ||
            ::fsync(fd) != 0)
            return falhar(state, "write");
        ::close(fd);
        if (::rename(p.temporario.constData(), p.nativo.constData()) != 0)
            return falhar(state, "rename");
    }
}

void gravacaoSegura(benchmark::State& state)
{
    for (auto _ : state)
        GravarArquivo(pasta().arquivo, pasta().registro);
}

// Keeps the median real time of each benchmark for the ratios.
class Relator : public benchmark::ConsoleReporter {
public:
    Relator() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medianas[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> medianas;
};

bool razao(const Relator& relator, const char* medido, const char* base, double limite)
{
    const auto m = relator.medianas.find(medido);
    const auto b = relator.medianas.find(base);
    if (m == relator.medianas.end() || b == relator.medianas.end() || b->second <= 0) {
        std::printf("%s / %s: not measured\n", medido, base);
        return false;
    }
    const double r = m->second / b->second;
    std::printf("%-24s / %-24s = %.2fx (bound %.1fx) %s\n", medido, base, r, limite,
                r <= limite ? "ok" : "OVER");
    return r <= limite;
}

} // namespace

int main(int argc, char** argv)
{
    const auto registrar = [](const char* nome, void (*funcao)(benchmark::State&)) {
        benchmark::RegisterBenchmark(nome, funcao)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    registrar("leitura_crua", leituraCrua);
    registrar("LerArquivo+25_textos", lerEDecodificar);
    registrar("gravacao_crua", gravacaoCrua);
    registrar("GravarArquivo", gravacaoSegura);

    // The repetitions of the four take turns in random order, so a slow spell
    // of the disk weighs on a measure and its baseline alike.
    std::vector<char*> argumentos(argv, argv + argc);
    static char alternar[] = "--benchmark_enable_random_interleaving=true";
    argumentos.insert(argumentos.begin() + 1, alternar);
    int quantos = int(argumentos.size());
    benchmark::Initialize(&quantos, argumentos.data());
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    benchmark::Shutdown();

    std::printf("\n");
    const bool leitura = razao(relator, "LerArquivo+25_textos", "leitura_crua", 2.0);
    const bool gravacao = razao(relator, "GravarArquivo", "gravacao_crua", 1.5);
    return leitura && gravacao ? EXIT_SUCCESS : EXIT_FAILURE;
}
