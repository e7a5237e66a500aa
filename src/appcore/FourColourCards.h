// FourColourCards: the player's choice of cards with a colour per suit (spades black, hearts
// red, diamonds blue, clubs green) instead of two, kept in settings.dat as the key
// "fourcolour". Only the card pictures and the roulette's suit fields follow it; rules and
// amounts never see it. Free functions over the settings store; user-interface thread only.
#pragma once

namespace JX {

class Settings;

inline constexpr const char* fourColourCardsKey = "fourcolour";

// Registers "fourcolour" with off ("0") as its default.
void registerFourColourCards(Settings& settings);
// True when the stored value is "1"; anything else (or none) is the two-colour cards.
bool fourColourCardsOf(const Settings& settings);

} // namespace JX
