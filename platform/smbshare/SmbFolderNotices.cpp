#include "platform/smbshare/SmbFolderNotices.h"

#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/CredentialSearch.h"
#include "platform/smbshare/GvfsAddress.h"
#include "platform/smbshare/SmbConnection.h"
#include "platform/smbshare/SmbLocation.h"

#include <QDir>
#include <QThread>

#include <cerrno>
#include <optional>

namespace {

// A connection that failed or dropped is tried again this often...
constexpr int kRetryMs = 2000;
// ...and a login that none of the credentials found could make, this often:
// the user may set one up meanwhile.
constexpr int kLoginRetryMs = 30000;
constexpr int kPauseStepMs = 100;

bool refused(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

SmbFolderNotices::SmbFolderNotices(const QByteArray& folder, bool recursive, QObject* parent)
    : QObject(parent), m_folder(folder), m_recursive(recursive),
      m_stop(std::make_shared<std::atomic_bool>(false))
{
}

SmbFolderNotices::~SmbFolderNotices()
{
    if (!m_thread)
        return;
    // The thread comes back to ask within one call into the server.
    *m_stop = true;
    m_thread->wait();
    delete m_thread;
}

bool SmbFolderNotices::onShare(const QByteArray& folder)
{
    return smbLocationOf(NativeNames::decode(folder), currentMounts()).has_value();
}

void SmbFolderNotices::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("quadro-avisos-smb"));
    m_thread->start();
}

bool SmbFolderNotices::pause(int ms) const
{
    for (int waited = 0; waited < ms; waited += kPauseStepMs) {
        if (m_stop->load())
            return false;
        QThread::msleep(kPauseStepMs);
    }
    return !m_stop->load();
}

void SmbFolderNotices::run()
{
    const QString folder = NativeNames::decode(m_folder);
    const QList<Volumes::Mount> mounts = currentMounts();
    std::optional<SmbLocation> location = smbLocationOf(folder, mounts);
    if (location && location->via == SmbLocation::Via::Gvfs)
        location = smbLocationOf(folder, mounts, gioUriOf(m_folder));
    if (!location)
        return;
    const QString uri = location->uri();
    const auto wanted = [this] { return !m_stop->load(); };
    const auto names = [this](const QList<QByteArray>& changed) { emit noticed(changed); };

    while (wanted()) {
        // The logins are looked for again each time: one set up meanwhile
        // is found.
        std::optional<SmbConnection> connection;
        bool serverAnswered = false;
        for (const SmbCredentials& login : credentialsToTry(*location, QDir::homePath())) {
            connection.emplace(login);
            const int error = connection->reach(uri);
            if (error == 0) {
                serverAnswered = true;
                break;
            }
            connection.reset();
            if (!refused(error))
                break;
            serverAnswered = true;
        }
        if (!wanted())
            return;
        if (!connection) {
            if (serverAnswered) {
                emit noLogin(location->server);
                if (!pause(kLoginRetryMs))
                    return;
            } else {
                emit interrupted();
                if (!pause(kRetryMs))
                    return;
            }
            continue;
        }
        emit asked();
        connection->follow(uri, m_recursive, names, wanted);
        if (!wanted())
            return;
        emit interrupted();
        if (!pause(kRetryMs))
            return;
    }
}
