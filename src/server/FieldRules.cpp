#include "server/FieldRules.h"

#include <algorithm>
#include <iterator>

namespace JX {

namespace {

// Reads one UTF-8 sequence at text[i]; the code point, or -1 for a bad sequence.
long readCodePoint(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    long point = 0;
    long minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07, minimum = 0x10000;
    } else {
        return -1;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size())
            return -1;
        const auto next = static_cast<unsigned char>(text[i++]);
        if ((next & 0xC0) != 0x80)
            return -1;
        point = point << 6 | (next & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (point < minimum || point > 0x10FFFF || surrogate)
        return -1;
    return point;
}

struct CodeRange {
    long first;
    long last;
};

// The control (Cc), format (Cf), line separator (Zl) and paragraph separator
// (Zp) characters of Unicode 15: invisible or reordering, so a name holding
// one can pass for another ("A\u200Bnn" for "Ann") or turn its row around.
constexpr CodeRange refusedRanges[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
    {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool isRefusedInNames(long point)
{
    return std::any_of(std::begin(refusedRanges), std::end(refusedRanges),
        [point](const CodeRange& range) { return point >= range.first && point <= range.last; });
}

} // namespace

bool isValidPlayerName(std::string_view text)
{
    if (text.empty() || text.size() > maxPlayerNameLength)
        return false;
    for (size_t i = 0; i < text.size();) {
        const long point = readCodePoint(text, i);
        if (point < 0 || isRefusedInNames(point))
            return false;
    }
    return true;
}

bool isValidMail(std::string_view text)
{
    const size_t at = text.find('@');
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
