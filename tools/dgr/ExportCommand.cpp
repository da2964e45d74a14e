#include "platform/runtime/NativeNames.h"
#include "tools/common/CsvWriter.h"
#include "tools/common/Output.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/ApoioDosComandos.h"
#include "tools/dgr/CodigosDeSaida.h"
#include "tools/dgr/Comandos.h"
#include "tools/dgr/DestinoDaSaida.h"
#include "tools/dgr/Diagnostico.h"
#include "tools/dgr/LinhaDeComando.h"

namespace {

struct Opcoes {
    QStringList pastas;
    bool recursivo = false;
    bool protegerFormulas = true;
};

// How the fields are written: for a terminal, where a person reads the table,
// control characters are shown as their symbols; for a file or a pipe the
// texts go out as stored.
class Campos {
public:
    Campos(Output& saida, const Opcoes& opcoes, bool terminal)
        : m_csv(saida, opcoes.protegerFormulas), m_terminal(terminal)
    {
    }
    void campo(const QString& texto) { m_csv.field(m_terminal ? visibleText(texto) : texto); }
    void vazio() { m_csv.field(QByteArrayView()); }
    void nome(const char* nome) { m_csv.field(QByteArrayView(nome)); }
    void fimDaLinha() { m_csv.endRow(); }

private:
    CsvWriter m_csv;
    bool m_terminal;
};

void escreverCabecalho(Campos& campos)
{
    campos.nome("file");
    for (const DescricaoSlot& slot : kSlots)
        campos.nome(slot.nome);
    campos.fimDaLinha();
}

void escreverLinha(Campos& campos, const QByteArray& caminhoNativo, const LeituraDgr& leitura)
{
    // The name as a person reads it, bytes that are not UTF-8 as
    // Windows-1252: the table is for people and spreadsheets, which show
    // Unicode text, and is not a list of paths to hand back to the system.
    campos.campo(NativeNames::readable(NativeNames::decode(caminhoNativo)));
    const bool vazio = leitura.estado == LeituraDgr::Estado::Vazio;
    for (int i = 0; i < kNumeroSlots; ++i) {
        if (vazio)
            campos.vazio();
        else
            campos.campo(textoDoSlot(leitura.registro, i));
    }
    campos.fimDaLinha();
}

// Writes the whole table; the folders are read as it goes, so
// only one record is held at a time however many files there are.
void exportar(Output& saida, const Opcoes& opcoes, bool terminal, Diagnostico& diagnostico)
{
    Campos campos(saida, opcoes, terminal);
    escreverCabecalho(campos);
    // A progress line would be drawn over the table on the same terminal.
    percorrerPastas(
        opcoes.pastas, opcoes.recursivo, !terminal,
        [&](const QByteArray& caminho) {
            if (const auto leitura = lerParaUso(caminho, diagnostico))
                escreverLinha(campos, caminho, *leitura);
        },
        diagnostico);
}

int exportarParaArquivo(const QString& nome, const Opcoes& opcoes, Diagnostico& diagnostico)
{
    DestinoDaSaida destino(nome);
    if (!destino.abrir()) {
        diagnostico.falha(nome, destino.motivo());
        return kFalhou;
    }
    Output saida(destino.dispositivo());
    exportar(saida, opcoes, destino.terminal(), diagnostico);
    if (!saida.flush()) {
        destino.desistir();
        diagnostico.falha(nome, saida.reason());
        return kFalhou;
    }
    if (!destino.concluir()) {
        diagnostico.falha(nome, destino.motivo());
        return kFalhou;
    }
    return diagnostico.houveFalha() ? kFalhou : kSucesso;
}

} // namespace

int comandoExport(Ambiente& ambiente)
{
    LinhaDeComando linha(
        QStringLiteral("export"), QStringLiteral("[opções] PASTA..."),
        QStringLiteral(
            "Exporta os arquivos de clientes (.DGR, .dgr...) das pastas para uma planilha\n"
            "CSV em UTF-8, separada por vírgulas: uma linha de cabeçalho com \"file\" e os\n"
            "nomes dos 25 campos, depois uma linha por arquivo. Arquivos danificados ou\n"
            "ilegíveis são informados na saída de erros e ficam de fora.\n"
            "\n"
            "Um texto que a planilha tomaria por fórmula (que começa com \"=\", \"+\", \"-\",\n"
            "\"@\", tabulação ou retorno de carro) ganha um apóstrofo (') na frente; um\n"
            "telefone ou número só com algarismos, espaços, parênteses, pontos, traços e\n"
            "um \"+\" no início, como \"+55 (21) 9999-0000\", fica como foi digitado.\n"
            "Num terminal, os caracteres de controle aparecem como símbolos visíveis."));
    const QCommandLineOption recursivo(
        QStringList{QStringLiteral("r"), QStringLiteral("recursive")},
        QStringLiteral("Inclui os arquivos das subpastas."));
    const QCommandLineOption arquivoDeSaida(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Grava o CSV no arquivo em vez da saída padrão. Um pipe ou "
                       "dispositivo recebe o CSV e não é substituído."),
        QStringLiteral("arquivo"));
    const QCommandLineOption semProtecao(
        QStringLiteral("sem-protecao"),
        QStringLiteral("Não põe o apóstrofo nos textos que parecem fórmulas: cada "
                       "texto sai exatamente como está no arquivo."));
    linha.parser().addOption(recursivo);
    linha.parser().addOption(arquivoDeSaida);
    linha.parser().addOption(semProtecao);
    linha.parser().addPositionalArgument(QStringLiteral("pastas"),
                                         QStringLiteral("As pastas com os arquivos .DGR."),
                                         QStringLiteral("PASTA..."));
    {
        Output ajuda(ambiente.saidaPadrao);
        if (const auto fim = linha.analisar(ambiente.argumentos, 1, ajuda, ambiente.diagnostico))
            return *fim;
    }
    Opcoes opcoes;
    opcoes.pastas = linha.parser().positionalArguments();
    opcoes.recursivo = linha.parser().isSet(recursivo);
    opcoes.protegerFormulas = !linha.parser().isSet(semProtecao);

    if (linha.parser().isSet(arquivoDeSaida))
        return exportarParaArquivo(linha.parser().value(arquivoDeSaida), opcoes,
                                   ambiente.diagnostico);
    Output saida(ambiente.saidaPadrao);
    exportar(saida, opcoes, ambiente.saidaNoTerminal, ambiente.diagnostico);
    return encerrar(saida, ambiente.diagnostico);
}
