#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

// One window per job. Every Tipolux window of this user on this machine
// listens on a socket of its own in a folder only this user may enter
// ($XDG_RUNTIME_DIR/tipolux). A program started on a file first asks each of
// them whether that is the file it has open; the one that has it comes
// forward, and the new program ends without opening anything.
//
// A window answers from the file it has open at the moment it is asked, so
// nothing is registered again when it opens or saves another one (a save
// replaces the file, and with it the inode). Two names are one file when they
// lead to the same device and inode; a name not created yet is its folder's
// real path and its own name. Where the folder cannot be had safely (no
// runtime folder, or one another user could enter), every start opens a
// window, as without this.
class SingleWindow {
public:
    SingleWindow();
    ~SingleWindow();
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;

    // Before the windows are made. True when another window has the file open
    // and was asked to come forward: this program should end. Otherwise this
    // program's own socket is made, under the same lock as the asking, so that
    // a start right after this one asks it too, and waits for its answer.
    bool handOver(const std::optional<QString>& file);

    // Once the window shows its file from the command line: answers the
    // others' questions from currentFile() (an absolute path, empty for
    // none) and calls raise() when asked for that file.
    void serve(std::function<QString()> currentFile, std::function<void()> raise);

private:
    void answer();

    QByteArray m_path;
    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<QString()> m_currentFile;
    std::function<void()> m_raise;
};
