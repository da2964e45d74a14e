#include "platform/smbshare/SmbFolderNotices.h"

#include "platform/runtime/NativeNames.h"
#include "platform/smbshare/SmbLogin.h"

#include <QThread>

#include <optional>

namespace {

// A connection that failed or dropped is tried again this often...
constexpr int kRetryMs = 2000;
// ...and a login that none of the credentials found could make, this often:
// the user may set one up meanwhile.
constexpr int kLoginRetryMs = 30000;
constexpr int kPauseStepMs = 100;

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
    return smbLocationOf(NativeNames::decode(folder), readMountTable()).has_value();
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
    const std::optional<SmbLocation> location = locateMounted(m_folder);
    if (!location)
        return;
    const QString uri = location->uri();
    const auto wanted = [this] { return !m_stop->load(); };
    const auto names = [this](const QList<QByteArray>& changed) { emit noticed(changed); };

    while (wanted()) {
        std::optional<SmbConnection> connection;
        const SmbLogin login = logIn(*location, connection);
        if (!wanted())
            return;
        if (login == SmbLogin::Refused) {
            emit noLogin(location->server);
            if (!pause(kLoginRetryMs))
                return;
            continue;
        }
        if (login == SmbLogin::Unreachable) {
            emit interrupted();
            if (!pause(kRetryMs))
                return;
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
