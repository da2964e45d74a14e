#pragma once

#include <QString>

#include <optional>
#include <vector>

// The program's command line: "tipolux [opções do Qt] [--] [ARQUIVO]".
//
// The arguments are split before the toolkit starts. Those before "--" are
// offered to it, and it takes its own options (-platform, -style, -reverse,
// -display...) out of them; those after "--" are file names only and the
// toolkit never sees them, or it would take "-platform" or "-reverse" for
// itself. What it leaves must be at most one file name: anything else that
// begins with "-" is an option nobody knows. The names are the system's
// bytes, decoded so that a name that is not UTF-8 still reaches its file.
class CommandLine {
public:
    CommandLine(int argc, char** argv);

    // --help or --version before "--", answered at once, before the toolkit
    // starts, so that they need no display: the exit code, or nothing when
    // the program is to start.
    std::optional<int> answerOwnOption() const;

    // The part offered to the toolkit; its application object takes out
    // what it knows and leaves the rest here.
    int& toolkitArgc() { return m_toolkitArgc; }
    char** toolkitArgv() { return m_toolkitArgv.data(); }

    // True when an argument before "--" begins with "-": the toolkit may
    // take it, and the names are known only once it has.
    bool offersToolkitOptions() const;

    // Once the toolkit took its options, or before it starts where none are
    // offered: false, with the reason on standard error, when what is left is
    // not at most one file name.
    bool readFileName();
    // The file to open at start-up, as the desktop passes it for a ".DGR"
    // opened from the file manager.
    std::optional<QString> file() const { return m_file; }

    // The exit code of a command line that cannot be run.
    static constexpr int kUsageError = 2;

private:
    std::vector<char*> m_toolkitArgv;
    int m_toolkitArgc = 0;
    std::vector<char*> m_afterDashes;
    std::optional<QString> m_file;
};
