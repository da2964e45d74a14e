#include "tools/quadro/Trabalho.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/AccentFolding.h"
#include "tools/common/LeituraDgr.h"
#include "tools/common/TypedDate.h"
#include "tools/quadro/FileAccessProbe.h"

#include <cstring>
#include <sys/stat.h>

namespace {

qint64 nanossegundos(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

Identidade identidadeDe(const struct stat& info)
{
    return Identidade{quint64(info.st_ino), qint64(info.st_size), nanossegundos(info.st_mtim),
                      nanossegundos(info.st_ctim)};
}

std::optional<Identidade> identidadeDe(const QByteArray& caminhoNativo)
{
    FileAccessProbe::note("stat");
    struct stat info;
    if (::stat(caminhoNativo.constData(), &info) != 0)
        return std::nullopt;
    return identidadeDe(info);
}

QByteArray Trabalho::caminho() const
{
    QByteArray caminho;
    caminho.reserve(m_pasta.size() + 1 + m_nome.size());
    caminho.append(m_pasta);
    if (!m_pasta.endsWith('/'))
        caminho.append('/');
    caminho.append(m_nome);
    return caminho;
}

QString Trabalho::arquivo() const
{
    return NativeNames::readable(NativeNames::decode(m_nome));
}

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

} // namespace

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

void Trabalho::guardar(const QByteArray& textos, const QByteArray& busca)
{
    // Allocated once at its size: a buffer grown while it was built keeps
    // room it will never use.
    m_dados = QByteArray(textos.size() + busca.size(), Qt::Uninitialized);
    std::memcpy(m_dados.data(), textos.constData(), size_t(textos.size()));
    std::memcpy(m_dados.data() + textos.size(), busca.constData(), size_t(busca.size()));
    m_inicioDaBusca = quint32(textos.size());
}

Trabalho lerTrabalho(const QByteArray& pasta, const QByteArray& nome)
{
    Trabalho t;
    t.m_pasta = pasta;
    t.m_nome = nome;
    const QByteArray caminho = t.caminho();
    const QString arquivo = t.arquivo();
    QString motivo;
    try {
        FileAccessProbe::note("read");
        const LeituraDgr leitura = lerDgr(caminho.constData());
        // Taken before reading: a change made while the file is read then
        // shows up as a new identity at the next look.
        t.m_identidade = identidadeDe(leitura.arquivo);
        switch (leitura.estado) {
        case LeituraDgr::Estado::Registro: {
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
            t.guardar(textos, foldAccentsAndCase(todos).toUtf8());
            if (const std::optional<QDate> dia = parseTypedDate(t.data()))
                t.m_diaJuliano = qint32(dia->toJulianDay());
            t.m_minutos = qint16(parseTypedTime(t.horario()).value_or(-1));
            return t;
        }
        case LeituraDgr::Estado::Vazio:
            t.m_situacao = Trabalho::Situacao::Vazio;
            motivo = QStringLiteral("Arquivo vazio: ainda sem dados gravados");
            break;
        case LeituraDgr::Estado::Danificado:
            t.m_situacao = Trabalho::Situacao::Danificado;
            motivo = QStringLiteral("Arquivo danificado: %1 bytes, um registro tem %2")
                         .arg(leitura.tamanho)
                         .arg(kTamanhoRegistro);
            break;
        }
    } catch (const ReadFailure& e) {
        t.m_identidade = identidadeDe(caminho).value_or(Identidade{});
        t.m_situacao = Trabalho::Situacao::Ilegivel;
        motivo = QStringLiteral("Não foi possível ler: %1").arg(e.reason());
    }
    t.guardar(motivo.toUtf8() + '\0',
              foldAccentsAndCase(arquivo + QLatin1Char('\n') + motivo).toUtf8());
    return t;
}
