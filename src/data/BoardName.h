// BoardName: the rule for a score table's name, shared by the game, which
// keeps names in its outbox, and the score server, which accepts them in
// commands. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace JX {

inline constexpr size_t maxBoardNameLength = 64;

// A letter, digit, '_', '-' or '.'.
bool isBoardNameCharacter(char c);
// Board name characters only, 1 to maxBoardNameLength bytes.
bool isValidBoardName(std::string_view text);

} // namespace JX
