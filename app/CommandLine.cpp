#include "app/CommandLine.h"

#include "platform/runtime/NativeNames.h"

#include <cstring>

std::optional<QString> fileToOpen(int argc, char** argv)
{
    int first = 1;
    if (first < argc && std::strcmp(argv[first], "--") == 0)
        ++first;
    if (first >= argc || argv[first][0] == '\0')
        return std::nullopt;
    return NativeNames::decode(argv[first]);
}
