// FieldRules: what the score server accepts as a table name (the rule the
// game shares, in data/BoardName.h), mail address, platform name or number in
// a query (player names: PlayerName.h). Pure functions; any thread.
#pragma once

#include "data/BoardName.h"

#include <cstddef>
#include <string_view>

namespace JX {

inline constexpr size_t maxMailLength = 254;
inline constexpr size_t maxPlatformLength = 32;

// Printable ASCII without blanks, with an '@' neither first nor last, up to maxMailLength bytes.
bool isValidMail(std::string_view text);
// Letters, digits, '_', '-', '.' and blanks, 1 to maxPlatformLength bytes.
bool isValidPlatform(std::string_view text);

} // namespace JX
