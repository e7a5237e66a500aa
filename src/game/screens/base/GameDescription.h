// The state of the game in one line, for scripted play and support:
//   game mode M cash C bet B win W mult1 X mult2 Y level L frust F
// from the live gameplay controller (money as whole numbers, the frustometer with four
// decimals), followed, when the poker table is the running top-level screen, by
//   draws D phase P cards C0 C1 C2 C3 C4 rank R winning 0|1 marks 01010
// (the reels' target cards written as 2..10, J, Q, K or A with C, S, H or D for the suit, LK for
// the lucky card and -- for a blank; marks: one digit per position, 1 when marked).
// User-interface thread only.
#pragma once

#include "core/TString.h"
#include "game/rules/Card.h"

namespace Tolvik {

// Replaces out with the line (no line break).
void describe_game(JX::TString& out);

// A card as the line writes it, into a buffer of at least 4 bytes.
void write_card(const Card& card, char out[4]);

} // namespace Tolvik
