// FourColourCards: the player's choice of cards with a colour per suit (spades black, hearts
// red, diamonds blue, clubs green) instead of two, kept in settings.dat as the key
// "fourcolour", off by default. Only the card pictures and the roulette's suit fields follow
// it; rules and amounts never see it. User-interface thread only.
#pragma once

#include "appcore/SettingSwitch.h"

namespace JX {

inline constexpr SettingSwitch fourColourCards {"fourcolour"};

} // namespace JX
