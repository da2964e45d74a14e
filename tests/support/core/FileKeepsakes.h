#pragma once

#include <QString>

// What a save must keep about a file besides its bytes, given to a file and
// read back, for the tests of every way a file is saved.

// Owner, group, mode, number of names and each extended attribute (the ACL
// among them), as one text to compare before and after.
QString whatTheFileIs(const QString& path);

// Gives the file one thing that a replacement by a new file would lose
// (`second` is a free name beside it, for a hard link). Returns why this
// system cannot, or nothing once the file has it.
using Keepsake = QString (*)(const QString& file, const QString& second);
QString secondName(const QString& file, const QString& second);
QString extendedAttribute(const QString& file, const QString& second);
QString aclGrant(const QString& file, const QString& second);
QString colleaguesOwnership(const QString& file, const QString& second);
// The set-user, set-group and sticky bits of its mode.
QString specialModeBits(const QString& file, const QString& second);
