#include "tools/quadro/ModeloTrabalhos.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/RotulosDosCampos.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

// Colours readable on light and dark themes alike, since the text on them is
// always set dark.
const QColor kFundoDeProblema(0xf4, 0xc7, 0xc3);
const QColor kFundoDeHoje(0xff, 0xd8, 0x66);
const QColor kFundoDaSemana(0xcf, 0xe2, 0xf3);
const QColor kTextoSobreFundo(0x20, 0x20, 0x20);

} // namespace

ModeloTrabalhos::ModeloTrabalhos(QObject* parent)
    : QAbstractTableModel(parent), m_hoje(QDate::currentDate())
{
}

int ModeloTrabalhos::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_trabalhos.size());
}

int ModeloTrabalhos::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroDeColunas;
}

QString ModeloTrabalhos::texto(const Trabalho& t, int coluna)
{
    switch (coluna) {
    case Data:
        return t.data();
    case Horario:
        return t.horario();
    case Cliente:
        return t.nome();
    case Servico:
        return t.servico();
    case Telefone:
        return t.telefone();
    case Local:
        return t.local();
    case Arquivo:
        return t.arquivo();
    case Problema:
        // A file read whole but longer than a record says so here too.
        return t.temProblema() ? t.motivo() : t.aviso();
    default:
        if (coluna >= PrimeiroCampo && coluna < NumeroDeColunas)
            return t.campo(coluna - PrimeiroCampo);
        return {};
    }
}

ModeloTrabalhos::Marca ModeloTrabalhos::marca(const Trabalho& t) const
{
    if (t.temProblema())
        return Marca::Problema;
    const std::optional<QDate> dia = t.dataLida();
    if (!dia)
        return Marca::Nenhuma;
    const qint64 dias = m_hoje.daysTo(*dia);
    if (dias == 0)
        return Marca::Hoje;
    if (dias > 0 && dias < 7)
        return Marca::Semana;
    return Marca::Nenhuma;
}

QColor ModeloTrabalhos::fundoDaMarca(Marca marca)
{
    switch (marca) {
    case Marca::Problema:
        return kFundoDeProblema;
    case Marca::Hoje:
        return kFundoDeHoje;
    case Marca::Semana:
        return kFundoDaSemana;
    case Marca::Passado: // set apart by its text, on the usual background
    case Marca::Nenhuma:
        break;
    }
    return {};
}

QVariant ModeloTrabalhos::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_trabalhos.size())
        return {};
    const Trabalho& t = m_trabalhos[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return texto(t, index.column());
    case MarcaRole:
        return int(marca(t));
    case BytesAMaisRole:
        return t.bytesAMais();
    case Qt::ToolTipRole:
        if (t.temProblema())
            return t.motivo();
        if (index.column() == Arquivo) {
            const QString caminho = NativeNames::readable(NativeNames::decode(t.caminho()));
            return t.bytesAMais() > 0 ? caminho + QLatin1Char('\n') + t.aviso() : caminho;
        }
        if (t.bytesAMais() > 0)
            return t.aviso();
        return {};
    case Qt::BackgroundRole:
        if (const QColor fundo = fundoDaMarca(marca(t)); fundo.isValid())
            return QBrush(fundo);
        return {};
    case Qt::ForegroundRole:
        if (marca(t) != Marca::Nenhuma)
            return QBrush(kTextoSobreFundo);
        return {};
    case Qt::FontRole:
        if (marca(t) == Marca::Hoje || marca(t) == Marca::Semana ||
            (index.column() == Problema && (t.temProblema() || t.bytesAMais() > 0))) {
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloTrabalhos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Data:
        return QStringLiteral("Data");
    case Horario:
        return QStringLiteral("Horário");
    case Cliente:
        return QStringLiteral("Cliente");
    case Servico:
        return QStringLiteral("Serviço");
    case Telefone:
        return QStringLiteral("Telefone");
    case Local:
        return QStringLiteral("Local");
    case Arquivo:
        return QStringLiteral("Arquivo");
    case Problema:
        return QStringLiteral("Problema");
    default:
        if (section >= PrimeiroCampo && section < NumeroDeColunas)
            return rotuloDoCampo(section - PrimeiroCampo);
        return {};
    }
}

int ModeloTrabalhos::rowOf(const QByteArray& caminho) const
{
    if (m_pasta.isEmpty() || !caminho.startsWith(m_pasta))
        return -1;
    qsizetype inicio = m_pasta.size();
    while (inicio < caminho.size() && caminho[inicio] == '/')
        ++inicio;
    if (inicio == m_pasta.size() && !m_pasta.endsWith('/'))
        return -1;
    return rowOfName(caminho.mid(inicio));
}

void ModeloTrabalhos::clear()
{
    beginResetModel();
    m_trabalhos.clear();
    m_linhas.clear();
    m_pasta.clear();
    m_comProblema = 0;
    endResetModel();
}

void ModeloTrabalhos::append(QList<Trabalho> lote)
{
    if (lote.isEmpty())
        return;
    if (m_pasta.isEmpty())
        m_pasta = lote.first().pasta();
    const int primeira = int(m_trabalhos.size());
    beginInsertRows({}, primeira, primeira + int(lote.size()) - 1);
    for (Trabalho& t : lote) {
        m_linhas.insert(t.nomeNativo(), int(m_trabalhos.size()));
        m_comProblema += int(t.temProblema());
        m_trabalhos.append(std::move(t));
    }
    endInsertRows();
}

void ModeloTrabalhos::reserve(int linhas)
{
    m_trabalhos.reserve(linhas);
    m_linhas.reserve(linhas);
}

void ModeloTrabalhos::apply(QList<Trabalho> lidos, const QList<QByteArray>& sumidos)
{
    removeNames(sumidos);
    QList<Trabalho> novos;
    for (Trabalho& t : lidos) {
        const int linha = rowOfName(t.nomeNativo());
        if (linha < 0) {
            novos.append(std::move(t));
            continue;
        }
        m_comProblema += int(t.temProblema()) - int(m_trabalhos[linha].temProblema());
        m_trabalhos[linha] = std::move(t);
        emit dataChanged(index(linha, 0), index(linha, NumeroDeColunas - 1));
    }
    append(std::move(novos));
}

void ModeloTrabalhos::removeNames(const QList<QByteArray>& nomes)
{
    QList<int> linhas;
    linhas.reserve(nomes.size());
    for (const QByteArray& nome : nomes) {
        const int linha = rowOfName(nome);
        if (linha >= 0)
            linhas.append(linha);
    }
    if (linhas.isEmpty())
        return;
    std::sort(linhas.begin(), linhas.end());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());

    // Files usually leave in runs (a folder moved away, a selection in a file
    // manager), each run one signal; the rows after a run move down once per
    // run. Scattered across many runs, one reset costs less than all of them.
    QList<std::pair<int, int>> faixas; // first and last row of each run
    for (const int linha : linhas) {
        if (!faixas.isEmpty() && faixas.last().second + 1 == linha)
            faixas.last().second = linha;
        else
            faixas.append({linha, linha});
    }
    for (const int linha : linhas) {
        m_linhas.remove(m_trabalhos[linha].nomeNativo());
        m_comProblema -= int(m_trabalhos[linha].temProblema());
    }
    const bool recomecar = faixas.size() > kFaixasSemRecomecar;
    if (recomecar) {
        beginResetModel();
        qsizetype destino = linhas.first();
        qsizetype proxima = 0;
        for (qsizetype i = linhas.first(); i < m_trabalhos.size(); ++i) {
            if (proxima < linhas.size() && linhas[proxima] == i) {
                ++proxima;
                continue;
            }
            m_trabalhos[destino++] = std::move(m_trabalhos[i]);
        }
        m_trabalhos.resize(destino);
    } else {
        for (auto faixa = faixas.crbegin(); faixa != faixas.crend(); ++faixa) {
            beginRemoveRows({}, faixa->first, faixa->second);
            m_trabalhos.remove(faixa->first, faixa->second - faixa->first + 1);
            endRemoveRows();
        }
    }
    for (int i = linhas.first(); i < m_trabalhos.size(); ++i)
        m_linhas[m_trabalhos[i].nomeNativo()] = i;
    if (recomecar)
        endResetModel();
}

void ModeloTrabalhos::definirHoje(const QDate& hoje)
{
    if (hoje == m_hoje)
        return;
    m_hoje = hoje;
    if (!m_trabalhos.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, NumeroDeColunas - 1));
}
