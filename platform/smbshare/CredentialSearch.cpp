#include "platform/smbshare/CredentialSearch.h"

#include "platform/smbshare/KeyringPassword.h"
#include "platform/smbshare/SmbnetfsAuth.h"

QList<SmbCredentials> credentialsToTry(const SmbLocation& location, const QString& home)
{
    QList<SmbCredentials> found;
    const auto fromAuthFile = [&] {
        if (std::optional<SmbCredentials> login =
                SmbnetfsAuth::read(home, location.server, location.share))
            found.append(*login);
    };
    const auto fromKeyring = [&] {
        if (std::optional<QByteArray> password =
                keyringPassword(location.server, location.user, location.workgroup)) {
            SmbCredentials login;
            login.source = SmbCredentials::Source::Keyring;
            login.workgroup = location.workgroup;
            login.user = location.user;
            login.password = *password;
            found.append(login);
        }
    };
    if (location.via == SmbLocation::Via::Smbnetfs) {
        fromAuthFile();
        fromKeyring();
    } else {
        fromKeyring();
        fromAuthFile();
    }
    found.append(SmbCredentials{});
    return found;
}
