// libsecret's headers (and GIO's with them) first: Qt's keyword macros
// would clash with their names.
#include <libsecret/secret.h>

#include "platform/smbshare/KeyringPassword.h"

#include <QByteArray>

std::optional<QByteArray> keyringPassword(const QString& server, const QString& user,
                                          const QString& workgroup)
{
    // Without a session bus, GLib would try to start one to ask.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || user.isEmpty())
        return std::nullopt;
    // The attributes GNOME's gvfs gives a network password it keeps; the
    // schema's name is not matched, so a password stored by another program
    // under the same attributes is found too.
    static const SecretSchema schema = {"org.gnome.keyring.NetworkPassword",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"domain", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"protocol", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    const QByteArray userBytes = user.toUtf8();
    const QByteArray serverBytes = server.toUtf8();
    const QByteArray workgroupBytes = workgroup.toUtf8();
    GError* error = nullptr;
    gchar* secret = nullptr;
    if (workgroup.isEmpty())
        secret = secret_password_lookup_sync(&schema, nullptr, &error, "user",
                                             userBytes.constData(), "server",
                                             serverBytes.constData(), "protocol", "smb", nullptr);
    else
        secret =
            secret_password_lookup_sync(&schema, nullptr, &error, "user", userBytes.constData(),
                                        "domain", workgroupBytes.constData(), "server",
                                        serverBytes.constData(), "protocol", "smb", nullptr);
    if (error)
        g_error_free(error);
    if (!secret)
        return std::nullopt;
    QByteArray password(secret);
    // Wiped before it is freed.
    secret_password_free(secret);
    return password;
}
