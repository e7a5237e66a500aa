// FieldRules: what the score server accepts as a table name, player name,
// mail address, platform name or number in a query. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace JX {

inline constexpr size_t maxBoardLength = 64;
inline constexpr size_t maxPlayerNameLength = 64;
inline constexpr size_t maxMailLength = 254;
inline constexpr size_t maxPlatformLength = 32;

// Letters, digits, '_', '-' and '.', 1 to maxBoardLength bytes.
bool isValidBoardName(std::string_view text);
// Valid UTF-8 (shortest forms, no surrogates) without control, format or
// line and paragraph separator characters, 1 to maxPlayerNameLength bytes.
bool isValidPlayerName(std::string_view text);
// Printable ASCII without blanks, with an '@' neither first nor last, up to maxMailLength bytes.
bool isValidMail(std::string_view text);
// Letters, digits, '_', '-', '.' and blanks, 1 to maxPlatformLength bytes.
bool isValidPlatform(std::string_view text);

} // namespace JX
