#include "ApoioDosComandos.h"
#include "CodigosDeSaida.h"
#include "Comandos.h"
#include "Diagnostico.h"
#include "EscritorCsv.h"
#include "LinhaDeComando.h"
#include "Saida.h"

#include <QFile>
#include <QSaveFile>

namespace {

void escreverCabecalho(EscritorCsv& csv)
{
    csv.campo(QByteArrayView("file"));
    for (const DescricaoSlot& slot : kSlots)
        csv.campo(QByteArrayView(slot.nome));
    csv.fimDaLinha();
}

void escreverLinha(EscritorCsv& csv, const QByteArray& caminhoNativo, const LeituraDgr& leitura)
{
    csv.campo(QFile::decodeName(caminhoNativo));
    const bool vazio = leitura.estado == LeituraDgr::Estado::Vazio;
    for (int i = 0; i < kNumeroSlots; ++i) {
        if (vazio)
            csv.campo(QByteArrayView());
        else
            csv.campo(textoDoSlot(leitura.registro, i));
    }
    csv.fimDaLinha();
}

// Writes the whole table; the folders are read as it goes, so
// only one record is held at a time however many files there are.
void exportar(Saida& saida, const QStringList& pastas, bool recursivo, bool comProgresso,
              Diagnostico& diagnostico)
{
    EscritorCsv csv(saida);
    escreverCabecalho(csv);
    percorrerPastas(
        pastas, recursivo, comProgresso,
        [&](const QByteArray& caminho) {
            if (const auto leitura = lerParaUso(caminho, diagnostico))
                escreverLinha(csv, caminho, *leitura);
        },
        diagnostico);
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
            "ilegíveis são informados na saída de erros e ficam de fora."));
    const QCommandLineOption recursivo(
        QStringList{QStringLiteral("r"), QStringLiteral("recursive")},
        QStringLiteral("Inclui os arquivos das subpastas."));
    const QCommandLineOption arquivoDeSaida(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Grava o CSV no arquivo em vez da saída padrão."),
        QStringLiteral("arquivo"));
    linha.parser().addOption(recursivo);
    linha.parser().addOption(arquivoDeSaida);
    linha.parser().addPositionalArgument(QStringLiteral("pastas"),
                                         QStringLiteral("As pastas com os arquivos .DGR."),
                                         QStringLiteral("PASTA..."));
    {
        Saida ajuda(ambiente.saidaPadrao);
        if (const auto fim = linha.analisar(ambiente.argumentos, 1, ajuda, ambiente.diagnostico))
            return *fim;
    }
    const QStringList pastas = linha.parser().positionalArguments();
    const bool comSubpastas = linha.parser().isSet(recursivo);
    Diagnostico& diagnostico = ambiente.diagnostico;

    if (!linha.parser().isSet(arquivoDeSaida)) {
        Saida saida(ambiente.saidaPadrao);
        exportar(saida, pastas, comSubpastas, !ambiente.saidaNoTerminal, diagnostico);
        return encerrar(saida, diagnostico);
    }

    // The table replaces the output file only once it is whole: a failed
    // write leaves an earlier export as it was.
    const QString nome = linha.parser().value(arquivoDeSaida);
    QSaveFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        diagnostico.falha(nome, arquivo.errorString());
        return kFalhou;
    }
    Saida saida(arquivo);
    exportar(saida, pastas, comSubpastas, true, diagnostico);
    if (!saida.descarregar()) {
        arquivo.cancelWriting();
        diagnostico.falha(nome, saida.motivo());
        return kFalhou;
    }
    if (!arquivo.commit()) {
        diagnostico.falha(nome, arquivo.errorString());
        return kFalhou;
    }
    return diagnostico.houveFalha() ? kFalhou : kSucesso;
}
