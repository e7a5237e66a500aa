/*
 * Checks the length first and then every byte against explicit ASCII ranges, so the current locale
 * cannot change the result.
 */
#include "data/BoardName.h"

#include <algorithm>

namespace JX {

bool isBoardNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == '.';
}

bool isValidBoardName(std::string_view text)
{
    return !text.empty() && text.size() <= maxBoardNameLength && std::all_of(text.begin(), text.end(), isBoardNameCharacter);
}

} // namespace JX
