#include "tools/common/Trabalho.h"

#include "data/LeituraDgr.h"
#include "platform/runtime/NativeNames.h"
#include "platform/runtime/ShortDate.h"
#include "platform/runtime/TypedDate.h"
#include "tools/common/AccentFolding.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The text that the n-th zero byte of `dados` ends, if there is one before `limite`.
QString textoNumero(const QByteArray& dados, int n, qsizetype limite)
{
    qsizetype inicio = 0;
    for (int i = 0; i < n; ++i) {
        inicio = dados.indexOf('\0', inicio);
        if (inicio < 0 || inicio >= limite)
            return {};
        ++inicio;
    }
    const qsizetype fim = dados.indexOf('\0', inicio);
    if (fim < 0 || fim >= limite)
        return {};
    return QString::fromUtf8(dados.constData() + inicio, fim - inicio);
}

QString motivoDoEstado(const LeituraDgr& leitura)
{
    switch (leitura.estado) {
    case EstadoDoArquivo::Vazio:
        return QStringLiteral("Arquivo vazio: ainda sem dados gravados");
    case EstadoDoArquivo::Danificado:
        // The reader's words, as the row's sentence starts.
        return leitura.motivo.left(1).toUpper() + leitura.motivo.mid(1);
    case EstadoDoArquivo::Ilegivel:
        return QStringLiteral("Não foi possível ler: %1").arg(leitura.motivo);
    case EstadoDoArquivo::Registro:
        break;
    }
    return {};
}

} // namespace

Trabalho::Trabalho(const QByteArray& pasta, const QByteArray& nome, const LeituraDgr& leitura)
    : m_pasta(pasta), m_nome(nome), m_identidade(leitura.identidade), m_estado(leitura.estado)
{
    const QString arquivo = this->arquivo();
    if (m_estado != EstadoDoArquivo::Registro) {
        const QString motivo = motivoDoEstado(leitura);
        guardar(motivo.toUtf8() + '\0',
                foldAccentsAndCase(arquivo + QLatin1Char('\n') + motivo).toUtf8());
        return;
    }
    // One folding of all texts at once costs far less than 25 of them.
    QString todos;
    todos.reserve(int(kTamanhoRegistro) + arquivo.size());
    QByteArray textos;
    for (int i = 0; i < kNumeroSlots; ++i) {
        const QString texto = textoDoSlot(leitura.registro, i);
        textos += texto.toUtf8();
        textos += '\0';
        todos += texto;
        todos += QLatin1Char('\n');
    }
    todos += arquivo;
    guardar(textos, foldAccentsAndCase(todos).toUtf8());
    if (const std::optional<QDate> dia = parseSlotDate(data()))
        m_diaJuliano = qint32(dia->toJulianDay());
    m_minutos = qint16(parseTypedTime(horario()).value_or(-1));
}

QByteArray Trabalho::caminhoDe(const QByteArray& pasta, const QByteArray& nome)
{
    if (pasta.isEmpty())
        return nome;
    QByteArray caminho;
    caminho.reserve(pasta.size() + 1 + nome.size());
    caminho.append(pasta);
    if (!pasta.endsWith('/'))
        caminho.append('/');
    caminho.append(nome);
    return caminho;
}

QString Trabalho::arquivo() const
{
    return NativeNames::readable(NativeNames::decode(m_nome));
}

QString Trabalho::campo(int indice) const
{
    if (temProblema())
        return {};
    return textoNumero(m_dados, indice, m_inicioDaBusca);
}

QString Trabalho::motivo() const
{
    if (!temProblema())
        return {};
    return textoNumero(m_dados, 0, m_inicioDaBusca);
}

qint64 Trabalho::bytesAMais() const
{
    if (m_estado != EstadoDoArquivo::Registro)
        return 0;
    return std::max<qint64>(0, m_identidade.tamanho - qint64(kTamanhoRegistro));
}

QString Trabalho::aviso() const
{
    const qint64 aMais = bytesAMais();
    if (aMais <= 0)
        return {};
    return aMais == 1
               ? QStringLiteral("%1 bytes: o 1 a mais não é do registro").arg(m_identidade.tamanho)
               : QStringLiteral("%1 bytes: os %2 a mais não são do registro")
                     .arg(m_identidade.tamanho)
                     .arg(aMais);
}

QString Trabalho::data() const
{
    return campo(SlotDataCerimonia);
}

QString Trabalho::horario() const
{
    return campo(SlotHorario);
}

QString Trabalho::nome() const
{
    return campo(SlotNome);
}

QString Trabalho::servico() const
{
    return campo(SlotServico);
}

QString Trabalho::telefone() const
{
    return campo(SlotContato);
}

QString Trabalho::local() const
{
    return campo(SlotLocal);
}

std::optional<QDate> Trabalho::dataLida() const
{
    if (m_diaJuliano == 0)
        return std::nullopt;
    return QDate::fromJulianDay(m_diaJuliano);
}

std::optional<int> Trabalho::minutos() const
{
    if (m_minutos < 0)
        return std::nullopt;
    return m_minutos;
}

bool Trabalho::proximo(const QDate& dia) const
{
    if (const std::optional<QDate> lida = dataLida())
        return *lida >= dia;
    return !data().trimmed().isEmpty();
}

void Trabalho::guardar(const QByteArray& textos, const QByteArray& busca)
{
    // Allocated once at its size: a buffer grown while it was built keeps
    // room it will never use.
    m_dados = QByteArray(textos.size() + busca.size(), Qt::Uninitialized);
    std::memcpy(m_dados.data(), textos.constData(), size_t(textos.size()));
    std::memcpy(m_dados.data() + textos.size(), busca.constData(), size_t(busca.size()));
    m_inicioDaBusca = quint32(textos.size());
}

std::weak_ordering compararPorData(const Trabalho& a, const Trabalho& b)
{
    const qint64 diaA = a.dataLida()->toJulianDay();
    const qint64 diaB = b.dataLida()->toJulianDay();
    if (diaA != diaB)
        return diaA <=> diaB;
    return a.minutos().value_or(INT_MAX) <=> b.minutos().value_or(INT_MAX);
}
