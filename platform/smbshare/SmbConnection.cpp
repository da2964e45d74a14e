#include "platform/smbshare/SmbConnection.h"

#include "platform/smbshare/SmbThreads.h"

#include <libsmbclient.h>

#include <QMutex>

#include <cerrno>
#include <cstring>

namespace {

// How long one call into the server may wait for its answer.
constexpr int kServerTimeoutMs = 5000;
// How often a wait for notices comes back to ask whether to stop.
constexpr unsigned kNoticeCheckMs = 200;
constexpr uint16_t kDirectoryAttribute = 0x10;

// Setting up and taking down a library context touches the library's own
// global state: one at a time.
QMutex& contextLock()
{
    static QMutex lock;
    return lock;
}

void copyInto(char* target, int room, const QByteArray& text)
{
    if (room <= 0)
        return;
    const size_t n = std::min<size_t>(size_t(room) - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = '\0';
}

// The library's login question, answered from the connection's credentials.
void answerLogin(SMBCCTX* context, const char* /*server*/, const char* /*share*/, char* workgroup,
                 int workgroupRoom, char* user, int userRoom, char* password, int passwordRoom)
{
    const auto* connection = static_cast<SmbConnection*>(smbc_getOptionUserData(context));
    const SmbCredentials& login = connection->credentials();
    if (!login.workgroup.isEmpty())
        copyInto(workgroup, workgroupRoom, login.workgroup.toUtf8());
    copyInto(user, userRoom, login.user.toUtf8());
    copyInto(password, passwordRoom, login.password);
}

struct NoticeWait {
    const std::function<void(const QList<QByteArray>&)>* names;
    const std::function<bool()>* wanted;
};

int takeNotices(const struct smbc_notify_callback_action* actions, size_t count, void* data)
{
    const auto* wait = static_cast<NoticeWait*>(data);
    if (count > 0) {
        QList<QByteArray> names;
        names.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            QByteArray name(actions[i].filename);
            // SMB separates a name's parts with '\'.
            name.replace('\\', '/');
            names.append(name);
        }
        (*wait->names)(names);
    }
    return (*wait->wanted)() ? 0 : 1;
}

// Opens the folder at `uri`, hands it to `use` and closes it again: what
// `use` gives back, or the opening's errno.
int withFolder(SMBCCTX* context, const QString& uri, const std::function<int(SMBCFILE*)>& use)
{
    errno = 0;
    SMBCFILE* dir = smbc_getFunctionOpendir(context)(context, uri.toUtf8().constData());
    if (!dir)
        return errno != 0 ? errno : EIO;
    const int result = use(dir);
    smbc_getFunctionClosedir(context)(context, dir);
    return result;
}

} // namespace

struct SmbConnection::Context {
    SMBCCTX* library = nullptr;
};

SmbConnection::SmbConnection(SmbCredentials credentials) : m_credentials(std::move(credentials))
{
    makeSmbLibraryThreadSafe();
    const QMutexLocker locker(&contextLock());
    SMBCCTX* context = smbc_new_context();
    if (!context)
        return;
    // The library's log could carry what it was given: it says nothing.
    smbc_setDebug(context, 0);
    smbc_setOptionUserData(context, this);
    smbc_setFunctionAuthDataWithContext(context, answerLogin);
    smbc_setTimeout(context, kServerTimeoutMs);
    // A login refused must not turn into a guest's unnoticed.
    const bool guest = m_credentials.user.isEmpty();
    smbc_setOptionNoAutoAnonymousLogin(context, !guest);
    smbc_setOptionUseKerberos(context, false);
    smbc_setOptionFallbackAfterKerberos(context, true);
    if (!smbc_init_context(context)) {
        smbc_free_context(context, 1);
        return;
    }
    m_context = std::make_unique<Context>(Context{context});
}

SmbConnection::~SmbConnection()
{
    m_credentials.password.fill('\0');
    if (!m_context)
        return;
    const QMutexLocker locker(&contextLock());
    smbc_free_context(m_context->library, 1);
}

int SmbConnection::reach(const QString& uri)
{
    if (!m_context)
        return ENOMEM;
    return withFolder(m_context->library, uri, [](SMBCFILE*) { return 0; });
}

int SmbConnection::list(const QString& uri, QList<Entry>& entries)
{
    entries.clear();
    if (!m_context)
        return ENOMEM;
    SMBCCTX* context = m_context->library;
    return withFolder(context, uri, [&](SMBCFILE* dir) {
        const auto readdirplus = smbc_getFunctionReaddirPlus(context);
        for (;;) {
            errno = 0;
            const libsmb_file_info* info = readdirplus(context, dir);
            if (!info)
                return errno;
            if (std::strcmp(info->name, ".") == 0 || std::strcmp(info->name, "..") == 0)
                continue;
            Entry entry;
            entry.name = QByteArray(info->name);
            entry.folder = (info->attrs & kDirectoryAttribute) != 0;
            entry.size = qint64(info->size);
            entry.modifiedNs =
                qint64(info->mtime_ts.tv_sec) * 1000 * 1000 * 1000 + info->mtime_ts.tv_nsec;
            entries.append(entry);
        }
    });
}

int SmbConnection::follow(const QString& uri, bool recursive,
                          const std::function<void(const QList<QByteArray>&)>& names,
                          const std::function<bool()>& wanted)
{
    if (!m_context)
        return ENOMEM;
    SMBCCTX* context = m_context->library;
    const int error = withFolder(context, uri, [&](SMBCFILE* dir) {
        // Names made, removed or renamed, and files written, resized or
        // given other attributes.
        constexpr uint32_t filter = SMBC_NOTIFY_CHANGE_FILE_NAME | SMBC_NOTIFY_CHANGE_DIR_NAME |
                                    SMBC_NOTIFY_CHANGE_ATTRIBUTES | SMBC_NOTIFY_CHANGE_SIZE |
                                    SMBC_NOTIFY_CHANGE_LAST_WRITE | SMBC_NOTIFY_CHANGE_CREATION;
        NoticeWait wait{&names, &wanted};
        errno = 0;
        const int done = smbc_getFunctionNotify(context)(context, dir, recursive, filter,
                                                         kNoticeCheckMs, takeNotices, &wait);
        return done == 0 ? 0 : (errno != 0 ? errno : EIO);
    });
    // Stopped from outside: the library ends the wait as a success.
    return wanted() ? (error != 0 ? error : EIO) : 0;
}
