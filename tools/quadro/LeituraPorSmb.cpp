#include "tools/quadro/LeituraPorSmb.h"

#include "data/LeituraDgr.h"
#include "platform/files/FolderWalk.h"
#include "platform/smbshare/SmbFileReader.h"
#include "platform/smbshare/SmbLogin.h"
#include "tools/quadro/FileAccessProbe.h"
#include "tools/quadro/LeituraDoQuadro.h"

#include <algorithm>
#include <numeric>

namespace {

// Connections reading at once. On a loopback Samba server, 10,000 files of
// a record each: one 5.5 s, four 1.5 s, eight 0.9 s, twelve 0.5 s; a shop's
// server may take few logins of one user, so the board keeps to eight.
constexpr int kLeitores = 8;
constexpr qint64 kSegundoNs = qint64(1000) * 1000 * 1000;
// The files asked through the mount at most, to tell how it shows times.
constexpr qsizetype kAmostras = 3;

} // namespace

LeituraPorSmb::~LeituraPorSmb() = default;

std::unique_ptr<LeituraPorSmb> LeituraPorSmb::abrir(const QByteArray& pasta)
{
    const std::optional<SmbLocation> location = locateMounted(pasta);
    if (!location)
        return nullptr;
    std::optional<SmbConnection> connection;
    if (logIn(*location, connection) != SmbLogin::LoggedIn)
        return nullptr;
    FileAccessProbe::note("list");
    QList<SmbConnection::Entry> entries;
    if (connection->list(location->uri(), entries) != 0)
        return nullptr;
    entries.removeIf([](const SmbConnection::Entry& entry) {
        return entry.folder || !isDgrFileName(entry.name.constData());
    });
    std::sort(entries.begin(), entries.end(),
              [](const SmbConnection::Entry& a, const SmbConnection::Entry& b) {
                  return a.name < b.name;
              });

    std::unique_ptr<LeituraPorSmb> leitura(new LeituraPorSmb);
    leitura->m_pasta = pasta;
    leitura->m_nomes.reserve(entries.size());
    leitura->m_versoes.reserve(entries.size());
    const bool smbnetfs = location->via == SmbLocation::Via::Smbnetfs;
    for (SmbConnection::Entry& entry : entries) {
        // smbnetfs shows a '%' of a name as "%25": its names are what the
        // board shows, opens and follows.
        if (smbnetfs && entry.name.contains('%')) {
            leitura->m_noServidor.insert(leitura->m_nomes.size(), entry.name);
            entry.name.replace("%", "%25");
        }
        leitura->m_nomes.append(std::move(entry.name));
        leitura->m_versoes.append({entry.size, entry.modifiedNs, entry.changedNs});
    }
    if (entries.isEmpty())
        return leitura;

    // A file asked through the mount tells how it shows what the server
    // keeps, and its device: the same times, or the same cut to whole
    // seconds. A time of a whole second tells neither apart, and a file
    // changed between the two answers tells nothing: a few are asked. With
    // no answer at all (a mount that shows times its own way) the rows are
    // left to the mount's stats; with only whole seconds, they are compared
    // as whole seconds, which keeps out of the cache what a rewrite in the
    // same second could hide.
    const auto inteiros = [](qint64 ns) { return ns - ns % kSegundoNs; };
    for (qsizetype i = 0; i < std::min<qsizetype>(kAmostras, entries.size()); ++i) {
        const std::optional<Identidade> visto =
            ::identidadeDe(Trabalho::caminhoDe(pasta, leitura->m_nomes[i]));
        const Versao& listada = leitura->m_versoes[i];
        if (!visto || visto->tamanho != listada.tamanho)
            continue;
        const bool iguais =
            visto->modificacaoNs == listada.modificacaoNs && visto->mudancaNs == listada.mudancaNs;
        const bool cortados = visto->modificacaoNs == inteiros(listada.modificacaoNs) &&
                              visto->mudancaNs == inteiros(listada.mudancaNs);
        if (!iguais && !cortados)
            continue;
        leitura->m_comparavel = true;
        leitura->m_dispositivo = visto->dispositivo;
        leitura->m_segundosInteiros = !iguais || listada.modificacaoNs % kSegundoNs == 0;
        if (listada.modificacaoNs % kSegundoNs != 0)
            break;
    }
    if (leitura->m_comparavel)
        leitura->m_leitor =
            std::make_unique<SmbFileReader>(location->uri(), connection->credentials(), kLeitores);
    return leitura;
}

qint64 LeituraPorSmb::comoAMontagem(qint64 ns) const
{
    return m_segundosInteiros ? ns - ns % kSegundoNs : ns;
}

Identidade LeituraPorSmb::identidadeDe(qsizetype i) const
{
    const Versao& versao = m_versoes[i];
    return Identidade{m_dispositivo, 0, versao.tamanho, comoAMontagem(versao.modificacaoNs),
                      comoAMontagem(versao.mudancaNs)};
}

bool LeituraPorSmb::mesmaVersao(qsizetype i, const Identidade& identidade) const
{
    if (!m_comparavel)
        return false;
    const Identidade listada = identidadeDe(i);
    return identidade.tamanho == listada.tamanho &&
           identidade.modificacaoNs == listada.modificacaoNs &&
           identidade.mudancaNs == listada.mudancaNs;
}

void LeituraPorSmb::ler(const QList<qsizetype>& indices,
                        const std::function<void(qsizetype, Trabalho&, LeituraDgr&)>& each,
                        const std::function<bool()>& stopped)
{
    QList<QByteArray> nomes;
    nomes.reserve(indices.size());
    QList<QByteArray> noServidor;
    noServidor.reserve(indices.size());
    for (const qsizetype i : indices) {
        nomes.append(m_nomes[i]);
        noServidor.append(m_noServidor.value(i, m_nomes[i]));
    }
    const auto pelaMontagem = [&](qsizetype k) {
        LeituraDgr leitura;
        Trabalho trabalho = lerTrabalho(m_pasta, nomes[k], &leitura);
        each(k, trabalho, leitura);
    };
    if (!m_leitor) {
        for (qsizetype k = 0; k < nomes.size() && !(stopped && stopped()); ++k)
            pelaMontagem(k);
        return;
    }
    // One byte past a record tells a file longer than one, as its length
    // listed may be older than what is read.
    constexpr qsizetype kMais = qsizetype(kTamanhoRegistro) + 1;
    m_leitor->read(
        noServidor, kMais,
        [&](qsizetype k, SmbFileReader::Start& start) {
            if (start.error != 0) {
                pelaMontagem(k);
                return;
            }
            FileAccessProbe::note("smb-read");
            const qsizetype i = indices[k];
            const qint64 tamanho = start.bytes.size() < kMais
                                       ? start.bytes.size()
                                       : std::max(m_versoes[i].tamanho, qint64(kMais));
            start.bytes.truncate(qsizetype(kTamanhoRegistro));
            // The identity listed is no newer than what is read: a file
            // rewritten meanwhile is read again at the next look.
            LeituraDgr leitura = leituraDgrDe(start.bytes, tamanho, identidadeDe(i));
            Trabalho trabalho(m_pasta, nomes[k], leitura);
            each(k, trabalho, leitura);
        },
        stopped);
}
