#pragma once

#include <QString>

#include <optional>
#include <vector>

// A window program's command line: "PROGRAMA [opções do Qt] [--] [NOME]", the
// same for the Tipolux and the job board.
//
// The arguments are split before the toolkit starts. Those before "--" are
// offered to it, and it takes its own options (-platform, -style, -reverse,
// -display...) out of them; those after "--" are file names only and the
// toolkit never sees them, or it would take "-platform" or "-reverse" for
// itself. What it leaves must be at most one name: anything else that
// begins with "-" is an option nobody knows. The names are the system's
// bytes, decoded so that a name that is not UTF-8 still reaches its file.
class CommandLine {
public:
    // What one program's command line has of its own.
    struct Program {
        const char* name;  // "tipolux"
        const char* usage; // what --help prints
        // The refusal of more than one name, up to their count: "só um
        // arquivo de cada vez; foram dados".
        const char* oneAtATime;
    };

    CommandLine(const Program& program, int argc, char** argv);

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
    // not at most one name.
    bool readName();
    // The one name given: the file to open at start-up (as the desktop
    // passes a ".DGR" opened from the file manager), the folder to show.
    std::optional<QString> name() const { return m_name; }

    // The exit code of a command line that cannot be run.
    static constexpr int kUsageError = 2;

private:
    void refuse(const QString& reason) const;

    Program m_program;
    std::vector<char*> m_toolkitArgv;
    int m_toolkitArgc = 0;
    std::vector<char*> m_afterDashes;
    std::optional<QString> m_name;
};
