#pragma once

// What the tool's exit status tells a script.
enum CodigoDeSaida : int {
    kSucesso = 0,
    kFalhou = 1,       // some file could not be read, or check found a fault
    kUsoIncorreto = 2, // unknown command, option or a missing argument
};
