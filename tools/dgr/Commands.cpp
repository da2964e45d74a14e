#include "tools/dgr/Comandos.h"

#include "tools/common/Output.h"
#include "tools/dgr/CodigosDeSaida.h"
#include "tools/dgr/Diagnostico.h"

#include <array>

namespace {

struct Comando {
    const char* nome;
    const char* resumo;
    int (*executar)(Ambiente&);
};

const std::array<Comando, 5> kComandos = {{
    {"show", "Mostra os 25 campos de cada arquivo.", comandoShow},
    {"export", "Exporta os arquivos das pastas para uma planilha CSV.", comandoExport},
    {"find", "Procura um texto nos arquivos, sem distinguir maiúsculas nem acentos.", comandoFind},
    {"agenda", "Lista os trabalhos pela data da cerimônia, os mais próximos primeiro.",
     comandoAgenda},
    {"check", "Confere se cada arquivo está vazio, íntegro ou danificado.", comandoCheck},
}};

QString ajudaGeral()
{
    QString texto =
        QStringLiteral("Uso: tipolux-dgr COMANDO [opções] [argumentos]\n"
                       "Consulta, exporta e confere os arquivos de clientes do Tipolux (.DGR).\n"
                       "\n"
                       "Comandos:\n");
    for (const Comando& comando : kComandos)
        texto += QStringLiteral("  %1  %2\n")
                     .arg(QString::fromUtf8(comando.nome).leftJustified(7),
                          QString::fromUtf8(comando.resumo));
    texto +=
        QStringLiteral("\n"
                       "Opções:\n"
                       "  -h, --help     Mostra esta ajuda.\n"
                       "  -v, --version  Mostra a versão do programa.\n"
                       "\n"
                       "Use \"tipolux-dgr COMANDO --help\" para ver as opções de um comando.\n"
                       "\n"
                       "Código de saída: 0 quando tudo deu certo; 1 quando algum arquivo ou pasta\n"
                       "não pôde ser lido (em check, também quando algum arquivo não está íntegro\n"
                       "nem vazio); 2 quando o comando foi usado de forma incorreta.");
    return texto;
}

} // namespace

int executar(const QStringList& argumentos, QIODevice& saidaPadrao, bool saidaNoTerminal,
             Diagnostico& diagnostico)
{
    const QString primeiro = argumentos.value(1);
    if (primeiro == QLatin1String("-h") || primeiro == QLatin1String("--help")) {
        Output(saidaPadrao).line(ajudaGeral());
        return kSucesso;
    }
    if (primeiro == QLatin1String("-v") || primeiro == QLatin1String("--version")) {
        Output(saidaPadrao).line(QStringLiteral("tipolux-dgr " TIPOLUX_VERSAO));
        return kSucesso;
    }
    if (primeiro.isEmpty()) {
        diagnostico.erro(QStringLiteral("falta o comando."));
        diagnostico.nota(QStringLiteral("use \"tipolux-dgr --help\" para ver os comandos."));
        return kUsoIncorreto;
    }
    for (const Comando& comando : kComandos) {
        if (primeiro == QLatin1String(comando.nome)) {
            Ambiente ambiente{argumentos.mid(2), saidaPadrao, saidaNoTerminal, diagnostico};
            return comando.executar(ambiente);
        }
    }
    diagnostico.erro(QStringLiteral("comando desconhecido: \"%1\".").arg(primeiro));
    diagnostico.nota(QStringLiteral("use \"tipolux-dgr --help\" para ver os comandos."));
    return kUsoIncorreto;
}
