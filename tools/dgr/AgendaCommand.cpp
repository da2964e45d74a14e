#include "tools/common/Output.h"
#include "tools/common/TypedDate.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/Commands.h"
#include "tools/dgr/CommandSupport.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/Table.h"

#include "platform/runtime/NativeNames.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

struct Trabalho {
    std::optional<QDate> data;
    std::optional<int> minutos;
    QString dataDigitada;
    QString horario;
    QString nome;
    QString servico;
    QString arquivo;
};

bool antes(const Trabalho& a, const Trabalho& b)
{
    // On the same day a time that cannot be read goes after the others.
    const int ma = a.minutos.value_or(INT_MAX);
    const int mb = b.minutos.value_or(INT_MAX);
    if (*a.data != *b.data)
        return *a.data < *b.data;
    if (ma != mb)
        return ma < mb;
    return a.arquivo < b.arquivo;
}

void escreverTabela(Output& saida, const std::vector<Trabalho>& trabalhos, bool comDataLida)
{
    QList<QStringList> linhas;
    for (const Trabalho& t : trabalhos) {
        const QString data = comDataLida ? t.data->toString(QStringLiteral("dd/MM/yyyy"))
                                         : visibleText(t.dataDigitada);
        linhas.append({data, visibleText(t.horario), visibleText(t.nome), visibleText(t.servico),
                       visibleName(t.arquivo)});
    }
    for (const QString& linha : alignColumns(linhas))
        saida.line(linha);
}

QString titulo(const QDate& inicio, int dias)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (dias == 0)
        return QStringLiteral("Trabalhos a partir de %1:").arg(inicio.toString(formato));
    if (dias == 1)
        return QStringLiteral("Trabalhos em %1:").arg(inicio.toString(formato));
    return QStringLiteral("Trabalhos de %1 a %2:")
        .arg(inicio.toString(formato), inicio.addDays(dias - 1).toString(formato));
}

// Lists the jobs from primeiroDia on, numeroDeDias of them when not 0.
int listarAgenda(Output& saida, const QStringList& pastas, bool recursivo, const QDate& primeiroDia,
                 int numeroDeDias, Diagnostics& diagnostico)
{
    const QDate depoisDoUltimo = numeroDeDias ? primeiroDia.addDays(numeroDeDias) : QDate();

    std::vector<Trabalho> datados;
    std::vector<Trabalho> ilegiveis;
    // The table is printed after the walk, when the progress line is gone.
    walkFolders(
        pastas, recursivo, true,
        [&](const QByteArray& caminho) {
            const auto leitura = readForCommand(caminho, diagnostico);
            if (!leitura || leitura->estado != LeituraDgr::Estado::Registro)
                return;
            const TRegistroCliente& r = leitura->registro;
            Trabalho t;
            t.dataDigitada = textoDoSlot(r, SlotDataCerimonia).trimmed();
            if (t.dataDigitada.isEmpty())
                return; // a job with no ceremony, such as business cards
            t.horario = textoDoSlot(r, SlotHorario).trimmed();
            t.nome = textoDoSlot(r, SlotNome).trimmed();
            t.servico = textoDoSlot(r, SlotServico).trimmed();
            t.arquivo = NativeNames::decode(caminho);
            t.data = parseTypedDate(t.dataDigitada);
            if (!t.data) {
                ilegiveis.push_back(std::move(t));
                return;
            }
            if (*t.data < primeiroDia || (depoisDoUltimo.isValid() && *t.data >= depoisDoUltimo))
                return;
            t.minutos = parseTypedTime(t.horario);
            datados.push_back(std::move(t));
        },
        diagnostico);

    std::sort(datados.begin(), datados.end(), antes);
    saida.line(titulo(primeiroDia, numeroDeDias));
    if (datados.empty())
        saida.line(QStringLiteral("nenhum."));
    escreverTabela(saida, datados, true);
    if (!ilegiveis.empty()) {
        saida.line(QString());
        saida.line(QStringLiteral("Trabalhos com data que não pôde ser lida:"));
        escreverTabela(saida, ilegiveis, false);
    }
    return finish(saida, diagnostico);
}

class AgendaCommand : public Command {
public:
    AgendaCommand()
        : Command(
              QStringLiteral("agenda"),
              QStringLiteral(
                  "Lista os trabalhos pela data da cerimônia, os mais próximos primeiro."),
              QStringLiteral("[opções] PASTA..."),
              QStringLiteral(
                  "Lista os trabalhos dos arquivos de clientes (.DGR) das pastas cuja data da\n"
                  "cerimônia é a data inicial ou depois, os mais próximos primeiro: data,\n"
                  "horário, nome do cliente, serviço e arquivo. A data é lida nas formas\n"
                  "dd/mm/aaaa, dd/mm/aa e d/m/aaaa, com \"/\", \"-\" ou \".\". Os trabalhos cuja\n"
                  "data não pôde ser lida vêm no fim, em separado; os sem data ficam de fora."),
              1)
    {
        parser().addOption(m_inicio);
        parser().addOption(m_dias);
        addRecursiveOption(QStringLiteral("Inclui os arquivos das subpastas."));
        addFolderArguments();
    }

protected:
    int execute(Environment& environment) override
    {
        Diagnostics& diagnostico = environment.diagnostics;
        QDate primeiroDia = QDate::currentDate();
        if (parser().isSet(m_inicio)) {
            const auto lida = parseTypedDate(parser().value(m_inicio));
            if (!lida)
                return usageError(
                    QStringLiteral("data inválida em --from: \"%1\" (use dd/mm/aaaa).")
                        .arg(parser().value(m_inicio)),
                    diagnostico);
            primeiroDia = *lida;
        }
        int numeroDeDias = 0;
        if (parser().isSet(m_dias)) {
            bool ok = false;
            numeroDeDias = parser().value(m_dias).toInt(&ok);
            if (!ok || numeroDeDias < 1)
                return usageError(
                    QStringLiteral("número de dias inválido em --days: \"%1\" (use um número "
                                   "inteiro a partir de 1).")
                        .arg(parser().value(m_dias)),
                    diagnostico);
        }
        Output saida(environment.standardOutput);
        return listarAgenda(saida, parser().positionalArguments(), recursive(), primeiroDia,
                            numeroDeDias, diagnostico);
    }

private:
    const QCommandLineOption m_inicio{
        QStringLiteral("from"), QStringLiteral("A data inicial (dd/mm/aaaa); o padrão é hoje."),
        QStringLiteral("data")};
    const QCommandLineOption m_dias{
        QStringLiteral("days"),
        QStringLiteral("Só os trabalhos dos N dias a partir da data inicial, ela incluída."),
        QStringLiteral("N")};
};

} // namespace

std::unique_ptr<Command> makeAgendaCommand()
{
    return std::make_unique<AgendaCommand>();
}
