// The score tables of the four game modes: table id = mode, named (locally and
// at the online score service) by the mode's leaderboard id, ranking cash,
// each started with ten fixed entries. Registration only; user-interface thread.
#pragma once

#include <cstddef>

namespace JX {
class Leaderboards;
}

namespace Tolvik {

// Entries kept in a mode's local table.
constexpr size_t score_table_size = 64;
// Longest name stored with a score (the game's names are date texts).
constexpr int score_name_length = 32;

// Adds the four mode tables with their default entries (1000 down to 100).
void add_score_tables(JX::Leaderboards& store);

} // namespace Tolvik
