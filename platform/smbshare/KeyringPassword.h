#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The password the desktop's keyring keeps for a user on an SMB server, as
// GNOME's file manager stores it when the user chose to remember it. Asked
// only where a session bus runs: without one nothing is started to ask.
std::optional<QByteArray> keyringPassword(const QString& server, const QString& user,
                                          const QString& workgroup);
