#pragma once

#include <QByteArray>
#include <QString>

// Who the board logs in to a server as. The password goes from where the
// desktop keeps it to the SMB library's login question and nowhere else: no
// text, log line or message is ever made from it, and nothing writes it.
struct SmbCredentials {
    // Where they were found. A guest login has no user and no password.
    enum class Source { Guest, SmbnetfsAuth, Keyring };

    Source source = Source::Guest;
    QString workgroup;
    QString user;
    QByteArray password;
};
