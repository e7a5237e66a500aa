/*
 * Checks a mail address and a platform name by their length and allowed characters alone.
 */
#include "server/FieldRules.h"

#include <algorithm>

namespace JX {

bool isValidMail(std::string_view text)
{
    const size_t at = text.find('@');
    // The '@' found is the first one, and later ones still pass, so "a@b@c" is valid.
    if (text.size() > maxMailLength || at == std::string_view::npos || at == 0 || at + 1 == text.size())
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

bool isValidPlatform(std::string_view text)
{
    return !text.empty() && text.size() <= maxPlatformLength
        && std::all_of(text.begin(), text.end(), [](char c) { return isBoardNameCharacter(c) || c == ' '; });
}

} // namespace JX
