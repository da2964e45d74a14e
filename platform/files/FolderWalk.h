#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct stat;

// Whether a file name is that of a data file: it ends in ".DGR" in any letter
// case and is not hidden (a name starting with a dot).
bool isDgrFileName(const char* name);

// A walk through a folder's data files. The names it finds stay the system's
// bytes, so two files never pass for one and a name that is not UTF-8 still
// leads back to its own file; the folder it starts from is given decoded
// (NativeNames), which gives its bytes back whole.
struct FolderWalk {
    using Visit = std::function<void(const QByteArray& nativePath)>;
    // A folder that could not be read, with the system's error number.
    using Failure = std::function<void(const QByteArray& nativePath, int errorCode)>;

    bool recursive = false;
    // Every data file, in byte order of the names; with `recursive`, then each
    // subfolder in the same order.
    Visit file;
    // With this, every data file is asked for its state instead (one stat
    // a file, through links, the one a look at a folder needs anyway); names
    // that are not ordinary files then are left out.
    std::function<void(const QByteArray& nativePath, const struct stat& info)> fileWithState;
    // Every folder the walk goes into, the first one included (optional).
    Visit folder;
    // The walk goes on with the other folders.
    Failure failure;
    // Asked before each entry; true ends the walk there (optional), so a
    // walk through a slow folder can be given up at once.
    std::function<bool()> stopped;

    // `root` is a name as NativeNames decodes it. Links to files count as
    // files; links to folders are not followed, so a loop of links cannot
    // trap the walk. Hidden entries are left out.
    void run(const QString& root) const;
};
