// A decimal number given on the command line, shared by the commands that take one.
#pragma once

#include <cerrno>
#include <cstdlib>

namespace ToolCommands {

// A decimal number within [low, high], the whole text.
inline bool parse_number(
    const char* text, unsigned long long low, unsigned long long high, unsigned long long& value)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

} // namespace ToolCommands
