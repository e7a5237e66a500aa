// The poker table's row of five reels seen as cards on the table: their
// targets as a hand and the rule that no card lies on the table twice.
// Free functions over a row the caller owns; user-interface thread only.
#pragma once

#include "game/rules/HandEvaluation.h"
#include "game/rules/Slot.h"

#include <span>

namespace Tolvik {

using SlotRow = std::span<Slot, hand_size>;
using ConstSlotRow = std::span<const Slot, hand_size>;

// The reels' targets, position i = reel i.
Hand row_targets(ConstSlotRow row);

// No two targets are the same card; blanks and lucky cards may repeat.
bool targets_distinct(ConstSlotRow row);

} // namespace Tolvik
