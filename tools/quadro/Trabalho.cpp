#include "tools/quadro/Trabalho.h"

#include "platform/runtime/NativeNames.h"
#include "tools/common/AccentFolding.h"
#include "tools/common/LeituraDgr.h"
#include "tools/common/TypedDate.h"

#include <sys/stat.h>

namespace {

QString nomeSobARaiz(const QByteArray& caminho, const QByteArray& raiz)
{
    QByteArray nome = caminho;
    if (!raiz.isEmpty() && caminho.startsWith(raiz)) {
        nome = caminho.mid(raiz.size());
        while (nome.startsWith('/'))
            nome.remove(0, 1);
    }
    return NativeNames::readable(NativeNames::decode(nome));
}

void preencherDoRegistro(Trabalho& t, const TRegistroCliente& r)
{
    t.nome = textoDoSlot(r, SlotNome);
    t.telefone = textoDoSlot(r, SlotContato);
    t.servico = textoDoSlot(r, SlotServico);
    t.data = textoDoSlot(r, SlotDataCerimonia);
    t.horario = textoDoSlot(r, SlotHorario);
    t.local = textoDoSlot(r, SlotLocal);
    t.dataLida = parseTypedDate(t.data);
    t.minutos = parseTypedTime(t.horario);

    // One folding of all texts at once costs far less than 25 of them.
    QString todos;
    todos.reserve(int(kTamanhoRegistro) + t.arquivo.size());
    for (int i = 0; i < kNumeroSlots; ++i) {
        todos += textoDoSlot(r, i);
        todos += QLatin1Char('\n');
    }
    todos += t.arquivo;
    t.busca = foldAccentsAndCase(todos);
}

} // namespace

std::optional<Identidade> identidadeDe(const QByteArray& caminhoNativo)
{
    struct stat info;
    if (::stat(caminhoNativo.constData(), &info) != 0)
        return std::nullopt;
    return Identidade{quint64(info.st_ino), qint64(info.st_size),
                      qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

Trabalho lerTrabalho(const QByteArray& caminhoNativo, const QByteArray& raiz)
{
    Trabalho t;
    t.caminho = caminhoNativo;
    t.arquivo = nomeSobARaiz(caminhoNativo, raiz);
    // Taken before reading: a change made while the file is read then shows
    // up as a new identity at the next look.
    t.identidade = identidadeDe(caminhoNativo).value_or(Identidade{});
    try {
        const LeituraDgr leitura = lerDgr(caminhoNativo.constData());
        switch (leitura.estado) {
        case LeituraDgr::Estado::Registro:
            preencherDoRegistro(t, leitura.registro);
            return t;
        case LeituraDgr::Estado::Vazio:
            t.situacao = Trabalho::Situacao::Vazio;
            t.motivo = QStringLiteral("Arquivo vazio: ainda sem dados gravados");
            break;
        case LeituraDgr::Estado::Danificado:
            t.situacao = Trabalho::Situacao::Danificado;
            t.motivo = QStringLiteral("Arquivo danificado: %1 bytes, um registro tem %2")
                           .arg(leitura.tamanho)
                           .arg(kTamanhoRegistro);
            break;
        }
    } catch (const ReadFailure& e) {
        t.situacao = Trabalho::Situacao::Ilegivel;
        t.motivo = QStringLiteral("Não foi possível ler: %1").arg(e.reason());
    }
    t.busca = foldAccentsAndCase(t.arquivo + QLatin1Char('\n') + t.motivo);
    return t;
}
