#include "tools/quadro/JanelaQuadro.h"

#include "platform/widgets/shell/FileDialogs.h"
#include "tools/quadro/CsvExport.h"
#include "tools/quadro/TabelaTrabalhos.h"

#include <QDir>
#include <QLocale>

// The visible jobs written to a spreadsheet: the columns in sight, or every
// field of the record.

namespace {

const QString kPlanilha = QStringLiteral("CSV para planilha (ponto e vírgula) (*.csv)");
const QString kVirgulas = QStringLiteral("CSV separado por vírgulas (*.csv)");

} // namespace

void JanelaQuadro::exportarVisiveis()
{
    exportarPlanilha(false);
}

void JanelaQuadro::exportarTodosOsCampos()
{
    exportarPlanilha(true);
}

void JanelaQuadro::exportarPlanilha(bool todosOsCampos)
{
    const std::optional<FileChooser::Answer> escolhido = FileChooser::saveFile(
        this,
        todosOsCampos ? QStringLiteral("Exportar todos os campos dos trabalhos visíveis")
                      : QStringLiteral("Exportar os trabalhos visíveis"),
        QDir(m_pasta.isEmpty() ? QDir::homePath() : m_pasta)
            .filePath(todosOsCampos ? QStringLiteral("trabalhos-campos.csv")
                                    : QStringLiteral("trabalhos.csv")),
        {kPlanilha, kVirgulas},
        QLocale().language() == QLocale::Portuguese ? kPlanilha : kVirgulas);
    if (!escolhido)
        return;
    const CsvFormat formato =
        escolhido->filter == kVirgulas ? CsvFormat::commas() : CsvFormat::spreadsheet();
    int deFora = 0;
    const QString falha =
        todosOsCampos ? exportAllFields(m_filtro, escolhido->path, formato, deFora)
                      : exportCsv(m_filtro, m_tabela->visibleColumns(), escolhido->path, formato);
    if (!falha.isEmpty()) {
        avisar(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                   .arg(escolhido->path, falha));
        return;
    }
    QString feito = QStringLiteral("%1 trabalhos exportados para %2")
                        .arg(m_filtro.rowCount() - deFora)
                        .arg(escolhido->path);
    if (deFora > 0)
        feito += QStringLiteral("; %1 %2 de fora")
                     .arg(arquivosComProblema(deFora),
                          deFora == 1 ? QStringLiteral("ficou") : QStringLiteral("ficaram"));
    dizer(feito);
}
