/*
 * Shortens a player's name in a score row by whole UTF-8 characters, adding "..." until the name
 * and score fit, but never below score_name_min_characters.
 */
#include "game/screens/menus/ScoreNameCut.h"

#include <cstring>

namespace Tolvik {

namespace {

bool continuation_byte(char c)
{
    // UTF-8 continuation bytes look like 10xxxxxx; every other byte starts a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the first n characters.
size_t prefix_bytes(const char* text, size_t characters)
{
    size_t bytes = 0;
    // Stops at the lead byte of character number `characters`. For "Åsa", where Å takes two bytes,
    // n = 1 stops at 's' and gives 2.
    for (size_t seen = 0; text[bytes] != '\0'; ++bytes) {
        if (!continuation_byte(text[bytes]) && seen++ == characters)
            break;
    }
    return bytes;
}

} // namespace

size_t character_count(const char* text)
{
    size_t count = 0;
    for (; *text != '\0'; ++text)
        count += continuation_byte(*text) ? 0 : 1;
    return count;
}

void cut_name_to_fit(JX::TString& name, float score_width, TextWidth& measure, JX::TString& scratch)
{
    const size_t length = character_count(name.c_str());
    if (length <= score_name_min_characters || score_width + measure.width(name.c_str()) < score_row_width)
        return;
    // Tries the longest cut first. With 10 characters and a minimum of 3, it tries 9, 8, ... and
    // stops at the first that fits, or at 3 even if that does not fit.
    for (size_t n = length - 1; n >= score_name_min_characters; --n) {
        scratch.truncateAt(0);
        scratch.append(name.c_str(), prefix_bytes(name.c_str(), n));
        scratch.append("...");
        if (n == score_name_min_characters || score_width + measure.width(scratch.c_str()) < score_row_width)
            break;
    }
    name = scratch;
}

} // namespace Tolvik
