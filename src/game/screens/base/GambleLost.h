// The gamble-lost flag: set when a gamble or a hand is lost (and when the bet screen or the
// winning table opens), cleared by the win screen. It chooses the poker table's enter
// transition and the exit transition of the playing screens. One process-wide value;
// user-interface thread only.
#pragma once

namespace Tolvik {

bool gamble_lost();
void set_gamble_lost(bool lost);

} // namespace Tolvik
