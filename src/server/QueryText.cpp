/*
 * Splits "name=value&…" text into pairs, kept only when every piece is valid, and answers lookups
 * by name by scanning them in order. Only values are percent-decoded; names stay as written.
 */
#include "server/QueryText.h"

#include "data/HexColour.h"

#include <algorithm>

namespace JX {

namespace {

// Turns '+' into a space and "%XX" into one byte, so "a%41+b" gives "aA b"; false for a '%'
// without two digits after it, such as a trailing "%4".
bool percentDecode(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            if (i + 2 >= text.size())
                return false;
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

} // namespace

bool QueryText::parse(std::string_view text, Decoding decoding)
{
    pairs_.clear();
    if (text.empty())
        return true;
    std::vector<Pair> pairs;
    size_t start = 0;
    // The loop runs once more after the last '&', so a trailing or doubled '&' yields an empty
    // piece and the whole text fails, as in "a=1&".
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = piece.find('=');
        // Only the first '=' splits, so "a=b=c" has the value "b=c"; the count is checked before
        // adding, so a seventeenth pair fails.
        if (equals == std::string_view::npos || equals == 0 || equals > maxNameLength || pairs.size() == maxPairs)
            return false;
        Pair pair{std::string(piece.substr(0, equals)), {}};
        const std::string_view value = piece.substr(equals + 1);
        if (decoding == Decoding::Percent) {
            if (!percentDecode(value, pair.value))
                return false;
        } else {
            pair.value.assign(value);
        }
        const bool repeated = std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.name == pair.name; });
        if (repeated)
            return false;
        pairs.push_back(std::move(pair));
    }
    // pairs_ was cleared on entry and is replaced only here, so a failed parse leaves no pairs.
    pairs_ = std::move(pairs);
    return true;
}

const std::string* QueryText::find(std::string_view name) const
{
    for (const Pair& pair : pairs_)
        if (pair.name == name)
            return &pair.value;
    return nullptr;
}

bool QueryText::onlyHas(std::initializer_list<std::string_view> allowed) const
{
    return std::all_of(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
        return std::find(allowed.begin(), allowed.end(), pair.name) != allowed.end();
    });
}

} // namespace JX
