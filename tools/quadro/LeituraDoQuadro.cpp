#include "tools/quadro/LeituraDoQuadro.h"

#include "data/LeituraDgr.h"
#include "tools/quadro/FileAccessProbe.h"

#include <QDateTime>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Only a file written about now can hide a rewrite; the server's clock may
// be off this machine's by this much either way.
constexpr qint64 kClockSkewNs = qint64(60) * 1000 * 1000 * 1000;
constexpr qint64 kSecondNs = qint64(1000) * 1000 * 1000;

} // namespace

std::optional<Identidade> identidadeDe(const QByteArray& caminhoNativo)
{
    FileAccessProbe::note("stat");
    struct stat info;
    if (::stat(caminhoNativo.constData(), &info) != 0)
        return std::nullopt;
    return identidadeDe(info);
}

Trabalho lerTrabalho(const QByteArray& pasta, const QByteArray& nome, LeituraDgr* leitura)
{
    const QByteArray caminho = Trabalho::caminhoDe(pasta, nome);
    FileAccessProbe::note("read");
    LeituraDgr lida = lerDgr(caminho.constData());
    // A file that could not be read is still followed by what stands at its
    // name, so that the next look sees when it changes.
    if (lida.estado == EstadoDoArquivo::Ilegivel)
        lida.identidade = identidadeDe(caminho).value_or(Identidade{});
    Trabalho trabalho(pasta, nome, lida);
    if (leitura)
        *leitura = std::move(lida);
    return trabalho;
}

bool podeEsconderRegravacao(const Identidade& identidade)
{
    if (identidade.modificacaoNs % kSecondNs != 0)
        return false;
    const qint64 agora = QDateTime::currentMSecsSinceEpoch() * 1000 * 1000;
    return std::abs(agora - identidade.modificacaoNs) < kClockSkewNs;
}
