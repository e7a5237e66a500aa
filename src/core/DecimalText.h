// Strict decimal numbers in outside text: digits only (no sign, blanks or
// leading "+"), at most a given value. Free function; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace JX {

// Reads the text as a whole decimal number of at most maximum; false (out
// untouched) for an empty text, any other character, or a value past maximum.
bool parseDecimal(std::string_view text, uint64_t maximum, uint64_t& out);

} // namespace JX
