// The luck assistance of the video-poker table: at the deal a frustrated
// player may get five lucky cards, at the last draw a second card of the
// first high rank on the table. Called by the table between drawing the new
// targets and starting the reels; user-interface thread only.
#pragma once

#include "game/rules/Slot.h"

#include <span>

namespace Tolvik {

class GameplayController;

// Applies the luck checks to the five reels' targets. held has bit i set when
// position i is kept; draws_left is 2 at the deal, 1 at the first draw and 0
// at the last. Nothing happens when the hand rated before this deal or draw
// was winning or a lucky card lies on the table. True when a target changed.
bool assist_poker_deal(GameplayController& controller, std::span<Slot, 5> reels, unsigned held,
    unsigned draws_left, bool hand_was_winning);

} // namespace Tolvik
