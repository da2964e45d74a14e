#include "platform/runtime/NativeNames.h"
#include "tools/common/CsvWriter.h"
#include "tools/common/Output.h"
#include "tools/common/OutputTarget.h"
#include "tools/common/TabelaDeCampos.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/Commands.h"
#include "tools/dgr/CommandSupport.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/ExitCodes.h"

namespace {

struct Options {
    QStringList folders;
    bool recursive = false;
    bool guardFormulas = true;
};

// How the fields are written: for a terminal, where a person reads the table,
// control characters are shown as their symbols; for a file or a pipe the
// texts go out as stored.
class Campos {
public:
    Campos(Output& output, const Options& options, bool terminal)
        : m_csv(output, options.guardFormulas), m_terminal(terminal)
    {
    }
    void campo(const QString& texto) { m_csv.field(m_terminal ? visibleText(texto) : texto); }
    void linha(const QStringList& textos)
    {
        for (const QString& texto : textos)
            campo(texto);
        m_csv.endRow();
    }

private:
    CsvWriter m_csv;
    bool m_terminal;
};

void escreverLinha(Campos& campos, const QByteArray& caminhoNativo, const LeituraDgr& leitura)
{
    // The name as a person reads it, bytes that are not UTF-8 as
    // Windows-1252: the table is for people and spreadsheets, which show
    // Unicode text, and is not a list of paths to hand back to the system.
    const QString nome = NativeNames::decode(caminhoNativo);
    QStringList textos = linhaDaTabelaDeCampos(NativeNames::readable(nome), leitura);
    // Last, so that the columns before it keep their places.
    textos.append(NativeNames::escaped(nome));
    campos.linha(textos);
}

// Writes the whole table; the folders are read as it goes, so
// only one record is held at a time however many files there are.
void exportar(Output& output, const Options& options, bool terminal, Diagnostics& diagnostics)
{
    Campos campos(output, options, terminal);
    campos.linha(cabecalhoDaTabelaDeCampos() << QString::fromLatin1(kFileBytes));
    // A progress line would be drawn over the table on the same terminal.
    walkFolders(
        options.folders, options.recursive, !terminal,
        [&](const QByteArray& caminho) {
            if (const auto leitura = readForCommand(caminho, diagnostics))
                escreverLinha(campos, caminho, *leitura);
        },
        diagnostics);
}

int exportarParaArquivo(const QString& nome, const Options& options, Diagnostics& diagnostics)
{
    OutputTarget target(nome);
    const QString motivo = target.writeWhole(
        [&](Output& output) { exportar(output, options, target.terminal(), diagnostics); });
    if (!motivo.isEmpty()) {
        diagnostics.failure(nome, motivo);
        return kFailure;
    }
    return diagnostics.anyFailure() ? kFailure : kSuccess;
}

class ExportCommand : public Command {
public:
    ExportCommand()
        : Command(
              QStringLiteral("export"),
              QStringLiteral("Exporta os arquivos das pastas para uma planilha CSV."),
              QStringLiteral("[opções] PASTA..."),
              QStringLiteral(
                  "Exporta os arquivos de clientes (.DGR, .dgr...) das pastas para uma planilha\n"
                  "CSV em UTF-8, separada por vírgulas: uma linha de cabeçalho com \"file\", os\n"
                  "nomes dos 25 campos e \"file_bytes\", depois uma linha por arquivo. Arquivos\n"
                  "danificados ou ilegíveis são informados na saída de erros e ficam de fora.\n"
                  "\n") +
                  fileBytesHelp() +
                  QStringLiteral(
                      "\n"
                      "\n"
                      "Um texto que a planilha tomaria por fórmula (que começa com \"=\", \"+\", "
                      "\"-\",\n"
                      "\"@\", tabulação ou retorno de carro) ganha um apóstrofo (') na frente; um\n"
                      "telefone ou número só com algarismos, espaços, parênteses, pontos, traços "
                      "e\n"
                      "um \"+\" no início, como \"+55 (21) 9999-0000\", fica como foi digitado.\n"
                      "Num terminal, os caracteres de controle aparecem como símbolos visíveis.\n"
                      "Um programa que lê \"file_bytes\" para achar os arquivos usa "
                      "--sem-protecao."),
              1)
    {
        addRecursiveOption(QStringLiteral("Inclui os arquivos das subpastas."));
        parser().addOption(m_arquivoDeSaida);
        parser().addOption(m_semProtecao);
        addFolderArguments();
    }

protected:
    int execute(Environment& environment) override
    {
        Options options;
        options.folders = parser().positionalArguments();
        options.recursive = recursive();
        options.guardFormulas = !parser().isSet(m_semProtecao);
        if (parser().isSet(m_arquivoDeSaida))
            return exportarParaArquivo(parser().value(m_arquivoDeSaida), options,
                                       environment.diagnostics);
        Output output(environment.standardOutput);
        exportar(output, options, environment.outputIsTerminal, environment.diagnostics);
        return finish(output, environment.diagnostics);
    }

private:
    const QCommandLineOption m_arquivoDeSaida{
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Grava o CSV no arquivo em vez da saída padrão. Um pipe ou "
                       "dispositivo recebe o CSV e não é substituído."),
        QStringLiteral("arquivo")};
    const QCommandLineOption m_semProtecao{
        QStringLiteral("sem-protecao"),
        QStringLiteral("Não põe o apóstrofo nos textos que parecem fórmulas: cada "
                       "texto sai exatamente como está no arquivo.")};
};

} // namespace

std::unique_ptr<Command> makeExportCommand()
{
    return std::make_unique<ExportCommand>();
}
