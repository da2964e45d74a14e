#include "data/KnownContent.h"

#include "data/ArquivoDados.h"
#include "data/LeituraDgr.h"
#include "data/SaveLock.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/TemporaryFile.h"
#include "platform/runtime/Failures.h"
#include "platform/runtime/NativeNames.h"

#include <cerrno>
#include <fcntl.h>

namespace {

// What the path holds, as the one reading of a data file finds it. A file
// this user may write but not read is there, unread; any other failure, and
// what is no regular file (a folder, a pipe, a device), raises.
KnownContent::Held look(const QString& path)
{
    KnownContent::Held held;
    const LeituraDgr leitura = lerDgr(NativeNames::encode(path).constData(), &held.record);
    if (leitura.estado == EstadoDoArquivo::Ilegivel) {
        if (leitura.erro == ENOENT)
            return held;
        if (leitura.erro != EACCES)
            falharLeitura(path, leitura);
        held.readable = false;
    }
    held.exists = true;
    held.length = leitura.tamanho;
    return held;
}

// The hidden copies a save that died left of the job, removed by a save
// that holds the job's lock: no other save can be using one.
void removeLeftovers(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : native.left(qMax(slash, 1));
    const FileDescriptor opened(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd() >= 0)
        TemporaryFile::removeLeftovers(opened.fd(), native.mid(slash + 1));
}

} // namespace

std::optional<QByteArray> KnownContent::current(const QString& path)
{
    QByteArray record;
    const LeituraDgr leitura = lerDgr(NativeNames::encode(path).constData(), &record);
    if (leitura.estado != EstadoDoArquivo::Ilegivel)
        return record;
    if (leitura.erro == ENOENT)
        return std::nullopt;
    falharLeitura(path, leitura);
}

void KnownContent::remember(const QString& path, const std::optional<QByteArray>& content)
{
    m_seen.insert(path, Seen{content, true});
    m_accepted.remove(path);
}

void KnownContent::remember(const QString& path, const TRegistroCliente& registro)
{
    remember(path, QByteArray(reinterpret_cast<const char*>(&registro), kTamanhoRegistro));
}

bool KnownContent::read(const QString& path, TRegistroCliente& registro)
{
    std::optional<QByteArray> lidos;
    try {
        const bool shown = LerArquivo(path, registro, lidos);
        remember(path, lidos);
        return shown;
    } catch (const EInOutError&) {
        // What a damaged file held is remembered with it, so that a save
        // can still tell a later writer's bytes from it.
        m_seen.insert(path, Seen{lidos, false});
        m_accepted.remove(path);
        throw;
    }
}

KnownContent::SaveOutcome KnownContent::obstacleTo(const QString& path, Check check) const
{
    SaveOutcome outcome;
    outcome.held = look(path);
    const Held& now = outcome.held;
    const auto obstacle = [&outcome](Obstacle found) {
        outcome.obstacle = found;
        return outcome;
    };
    if (!now.exists)
        return outcome;
    const auto accepted = m_accepted.constFind(path);
    if (accepted != m_accepted.constEnd() && *accepted == now)
        return outcome;
    const auto seen = m_seen.constFind(path);
    const bool seenWhole = seen != m_seen.constEnd() && seen->read && seen->content;
    if (check == Check::SinceRead) {
        if (seen == m_seen.constEnd())
            return obstacle(Obstacle::Unseen);
        if (!seen->read)
            return obstacle(Obstacle::NotRead);
        if (now.readable && seen->content != now.record)
            return obstacle(Obstacle::Changed);
    }
    if (!now.readable)
        return seenWhole ? outcome : obstacle(Obstacle::NotRead);
    if (!now.record.isEmpty() && now.record.size() < qsizetype(kTamanhoRegistro))
        return obstacle(Obstacle::NotRead);
    if (now.length > qint64(kTamanhoRegistro))
        return obstacle(Obstacle::Longer);
    return outcome;
}

KnownContent::SaveOutcome KnownContent::save(const QString& path, const TRegistroCliente& registro,
                                             Check check)
{
    const QByteArray native = NativeNames::encode(path);
    SaveLock lock(native);
    if (const int error = lock.take())
        throw EInOutError(QStringLiteral("travar"), path, error);
    if (lock.brokeAStaleOne())
        removeLeftovers(native);
    SaveOutcome outcome = obstacleTo(path, check);
    if (outcome.obstacle != Obstacle::None)
        return outcome;
    bool copiaDeixada = false;
    try {
        GravarArquivo(path, registro, copiaDeixada);
    } catch (const EInOutError&) {
        if (copiaDeixada)
            lock.leaveForTheNextSave();
        throw;
    }
    remember(path, registro);
    outcome.saved = true;
    return outcome;
}

void KnownContent::accept(const QString& path, const SaveOutcome& found)
{
    m_accepted.insert(path, found.held);
}
