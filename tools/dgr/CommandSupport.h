#pragma once

#include "data/LeituraDgr.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

class Diagnostics;
class Output;

// Reads a data file for show, export, find and agenda. A file that cannot be
// opened or read, and a damaged one, is reported with its path and reason and
// yields nothing; the command goes on with the next file.
std::optional<LeituraDgr> readForCommand(const QByteArray& nativePath, Diagnostics& diagnostics);

// Walks each folder in turn (see FolderWalk), reporting the folders that
// cannot be read and keeping the progress line
// on the terminal up to date when withProgress.
void walkFolders(const QStringList& folders, bool recursive, bool withProgress,
                 const std::function<void(const QByteArray&)>& visit, Diagnostics& diagnostics);

// The name of the "file_bytes" column of export and member of show --json
// (the file's name in its exact bytes, NativeNames::escaped), and what their
// help says of it.
inline constexpr char kFileBytes[] = "file_bytes";
QString fileBytesHelp();

// Sends the rest of the output and gives the exit code: failure when any file
// failed or the output could not be written.
int finish(Output& output, Diagnostics& diagnostics);
