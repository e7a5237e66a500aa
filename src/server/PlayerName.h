// PlayerName: what the score server accepts as a player's name, and the
// look-alike key under which two names count as the same. Built on ICU's
// normalisation, character properties and spoof checker. Pure functions;
// any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace JX {

inline constexpr size_t maxPlayerNameLength = 64;
// Combining marks one base character may carry.
inline constexpr int maxCombiningMarks = 2;

// The name in NFC when it is one a player may take: valid UTF-8 of 1 to
// maxPlayerNameLength bytes (before and after normalising), with at least one
// visible character and none that is a control, format, separator or blank
// other than U+0020, default-ignorable, unassigned, private-use or a
// noncharacter, and at most maxCombiningMarks marks on each base character.
// Nothing when it is not.
std::optional<std::string> normalisedPlayerName(std::string_view text);

// The confusable skeleton of a name (its UTF-8): names that look alike
// ("Ann" with a Latin or a Cyrillic "A") have the same one. Empty when ICU fails.
std::string playerNameSkeleton(std::string_view name);

} // namespace JX
