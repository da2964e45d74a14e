#include "tools/quadro/CsvExport.h"

#include "platform/runtime/NativeNames.h"
#include "platform/runtime/ShortDate.h"
#include "tools/common/CsvWriter.h"
#include "tools/common/Output.h"
#include "tools/common/OutputTarget.h"
#include "tools/common/TabelaDeCampos.h"
#include "tools/quadro/FiltroTrabalhos.h"
#include "tools/quadro/ModeloTrabalhos.h"

#include <QAbstractItemModel>

#include <functional>

namespace {

QString dataParaPlanilha(const QString& digitada)
{
    const std::optional<QDate> data = parseSlotDate(digitada);
    return data ? data->toString(Qt::ISODate) : digitada;
}

// Writes the table through `escrever` into the file, saved as "tipolux-dgr
// export -o" saves its own: the file is put in place once the table is whole.
QString gravar(const QString& arquivo, const CsvFormat& formato,
               const std::function<void(CsvWriter&)>& escrever)
{
    OutputTarget destino(arquivo, OutputTarget::UnreadPipe::Refuse);
    return destino.writeWhole([&](Output& saida) {
        if (formato.byteOrderMark)
            saida.append(QByteArrayView("\xEF\xBB\xBF"));
        // The table is made to be opened in a spreadsheet: formulas stay text.
        CsvWriter csv(saida, true, formato.separator);
        escrever(csv);
    });
}

void linha(CsvWriter& csv, const QStringList& textos)
{
    for (const QString& texto : textos)
        csv.field(texto);
    csv.endRow();
}

} // namespace

QString exportCsv(const QAbstractItemModel& linhas, const QList<int>& colunas,
                  const QString& arquivo, const CsvFormat& formato)
{
    return gravar(arquivo, formato, [&](CsvWriter& csv) {
        for (const int c : colunas)
            csv.field(linhas.headerData(c, Qt::Horizontal).toString());
        csv.endRow();
        for (int r = 0; r < linhas.rowCount(); ++r) {
            for (const int c : colunas) {
                const QString texto = linhas.index(r, c).data().toString();
                const bool data = c == ModeloTrabalhos::Data ||
                                  c == ModeloTrabalhos::PrimeiroCampo + int(SlotDataCerimonia);
                csv.field(data ? dataParaPlanilha(texto) : texto);
            }
            csv.endRow();
        }
    });
}

QString exportAllFields(const FiltroTrabalhos& linhas, const QString& arquivo,
                        const CsvFormat& formato, int& deFora)
{
    deFora = 0;
    return gravar(arquivo, formato, [&](CsvWriter& csv) {
        linha(csv, cabecalhoDaTabelaDeCampos());
        for (int r = 0; r < linhas.rowCount(); ++r) {
            const Trabalho& t = linhas.trabalho(linhas.index(r, 0));
            if (t.estado() == EstadoDoArquivo::Danificado ||
                t.estado() == EstadoDoArquivo::Ilegivel) {
                ++deFora;
                continue;
            }
            QStringList textos =
                linhaDaTabelaDeCampos(NativeNames::readable(NativeNames::decode(t.caminho())),
                                      [&](int i) { return t.campo(i); });
            QString& data = textos[1 + SlotDataCerimonia];
            data = dataParaPlanilha(data);
            linha(csv, textos);
        }
    });
}
