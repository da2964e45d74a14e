#include "tools/quadro/ModeloTrabalhos.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/RotulosDosCampos.h"

#include <QBrush>
#include <QColor>
#include <QFont>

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

QString ModeloTrabalhos::texto(int linha, int coluna) const
{
    const Trabalho& t = m_trabalhos[linha];
    switch (coluna) {
    case Data:
        return t.data;
    case Horario:
        return t.horario;
    case Cliente:
        return t.nome;
    case Servico:
        return t.servico;
    case Telefone:
        return t.telefone;
    case Local:
        return t.local;
    case Arquivo:
        return t.arquivo;
    case Problema:
        return t.motivo;
    default:
        if (coluna >= PrimeiroCampo && coluna < NumeroDeColunas)
            return m_campos.de(t)[coluna - PrimeiroCampo];
        return {};
    }
}

ModeloTrabalhos::Marca ModeloTrabalhos::marca(const Trabalho& t) const
{
    if (t.temProblema())
        return Marca::Problema;
    if (!t.dataLida)
        return Marca::Nenhuma;
    const qint64 dias = m_hoje.daysTo(*t.dataLida);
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
        return texto(index.row(), index.column());
    case MarcaRole:
        return int(marca(t));
    case Qt::ToolTipRole:
        if (t.temProblema())
            return t.motivo;
        if (index.column() == Arquivo)
            return NativeNames::readable(NativeNames::decode(t.caminho));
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
            (t.temProblema() && index.column() == Problema)) {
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

void ModeloTrabalhos::limpar()
{
    beginResetModel();
    m_trabalhos.clear();
    m_linhas.clear();
    m_campos.limpar();
    endResetModel();
}

void ModeloTrabalhos::acrescentar(QList<Trabalho> lote)
{
    if (lote.isEmpty())
        return;
    const int primeira = int(m_trabalhos.size());
    beginInsertRows({}, primeira, primeira + int(lote.size()) - 1);
    m_trabalhos.reserve(m_trabalhos.size() + lote.size());
    for (Trabalho& t : lote) {
        m_linhas.insert(t.caminho, int(m_trabalhos.size()));
        m_trabalhos.append(std::move(t));
    }
    endInsertRows();
}

void ModeloTrabalhos::atualizar(Trabalho trabalho)
{
    const int linha = linhaDe(trabalho.caminho);
    if (linha < 0) {
        QList<Trabalho> um;
        um.append(std::move(trabalho));
        acrescentar(std::move(um));
        return;
    }
    m_trabalhos[linha] = std::move(trabalho);
    emit dataChanged(index(linha, 0), index(linha, NumeroDeColunas - 1));
}

void ModeloTrabalhos::remover(const QByteArray& caminho)
{
    const int linha = linhaDe(caminho);
    if (linha < 0)
        return;
    beginRemoveRows({}, linha, linha);
    m_trabalhos.removeAt(linha);
    m_linhas.remove(caminho);
    for (int i = linha; i < m_trabalhos.size(); ++i)
        m_linhas[m_trabalhos[i].caminho] = i;
    endRemoveRows();
}

void ModeloTrabalhos::definirHoje(const QDate& hoje)
{
    if (hoje == m_hoje)
        return;
    m_hoje = hoje;
    if (!m_trabalhos.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, NumeroDeColunas - 1));
}
