#include "platform/runtime/ShortDate.h"
#include "tools/common/Output.h"
#include "tools/common/Trabalho.h"
#include "tools/common/VisibleText.h"
#include "tools/dgr/Commands.h"
#include "tools/dgr/CommandSupport.h"
#include "tools/dgr/Diagnostics.h"
#include "tools/dgr/Table.h"

#include "platform/runtime/NativeNames.h"

#include <algorithm>
#include <vector>

namespace {

// The file's path as the walk found it, decoded.
QString caminhoDe(const Trabalho& t)
{
    return NativeNames::decode(t.caminho());
}

bool antes(const Trabalho& a, const Trabalho& b)
{
    if (const auto c = compararPorData(a, b); std::is_neq(c))
        return std::is_lt(c);
    return caminhoDe(a) < caminhoDe(b);
}

void escreverTabela(Output& output, const std::vector<Trabalho>& trabalhos, bool comDataLida)
{
    QList<QStringList> linhas;
    for (const Trabalho& t : trabalhos) {
        const QString data = comDataLida ? t.dataLida()->toString(QStringLiteral("dd/MM/yyyy"))
                                         : visibleText(t.data().trimmed());
        linhas.append({data, visibleText(t.horario().trimmed()), visibleText(t.nome().trimmed()),
                       visibleText(t.servico().trimmed()), visibleName(caminhoDe(t))});
    }
    for (const QString& linha : alignColumns(linhas))
        output.line(linha);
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
int listarAgenda(Output& output, const QStringList& folders, bool recursive,
                 const QDate& primeiroDia, int numeroDeDias, Diagnostics& diagnostics)
{
    const QDate depoisDoUltimo = numeroDeDias ? primeiroDia.addDays(numeroDeDias) : QDate();

    std::vector<Trabalho> datados;
    std::vector<Trabalho> ilegiveis;
    // The table is printed after the walk, when the progress line is gone.
    walkFolders(
        folders, recursive, true,
        [&](const QByteArray& caminho) {
            const auto leitura = readForCommand(caminho, diagnostics);
            if (!leitura)
                return;
            // Read by its whole path, which the table shows.
            Trabalho t(QByteArray(), caminho, *leitura);
            if (!t.proximo(primeiroDia))
                return;
            if (!t.dataLida())
                ilegiveis.push_back(std::move(t));
            else if (!depoisDoUltimo.isValid() || *t.dataLida() < depoisDoUltimo)
                datados.push_back(std::move(t));
        },
        diagnostics);

    std::sort(datados.begin(), datados.end(), antes);
    output.line(titulo(primeiroDia, numeroDeDias));
    if (datados.empty())
        output.line(QStringLiteral("nenhum."));
    escreverTabela(output, datados, true);
    if (!ilegiveis.empty()) {
        output.line(QString());
        output.line(QStringLiteral("Trabalhos com data que não pôde ser lida:"));
        escreverTabela(output, ilegiveis, false);
    }
    return finish(output, diagnostics);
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
                  "horário, nome do cliente, serviço e arquivo. A data é lida primeiro no\n"
                  "formato curto de data desta máquina, como o calendário do Tipolux a escreve\n"
                  "aqui (em inglês dos EUA, 3/7/28 é 7 de março), e depois nas formas\n"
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
        Diagnostics& diagnostics = environment.diagnostics;
        QDate primeiroDia = QDate::currentDate();
        if (parser().isSet(m_inicio)) {
            const auto lida = parseSlotDate(parser().value(m_inicio));
            if (!lida)
                return usageError(
                    QStringLiteral("data inválida em --from: \"%1\" (use dd/mm/aaaa).")
                        .arg(parser().value(m_inicio)),
                    diagnostics);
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
                    diagnostics);
        }
        Output output(environment.standardOutput);
        return listarAgenda(output, parser().positionalArguments(), recursive(), primeiroDia,
                            numeroDeDias, diagnostics);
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
