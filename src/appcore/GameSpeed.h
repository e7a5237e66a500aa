// GameSpeed: the player's choice of how fast the game shows what happens (Normal, Fast at
// twice and Turbo at four times the speed), kept in settings.dat as the key "gamespeed". Only
// the animations follow it: rules, cards and amounts never see it. Free functions over the
// settings store; user-interface thread only.
#pragma once

namespace JX {

class Settings;

enum class GameSpeed : int {
    Normal = 0,
    Fast = 1,
    Turbo = 2,
};

inline constexpr const char* gameSpeedKey = "gamespeed";
inline constexpr int gameSpeedCount = 3;

// Registers "gamespeed" with Normal ("0") as its default.
void registerGameSpeed(Settings& settings);
// The stored choice; a value this version does not know (or none) reads as Normal.
GameSpeed gameSpeedOf(const Settings& settings);
// How many times faster than Normal the animations run: 1, 2 or 4.
float speedFactor(GameSpeed speed);

} // namespace JX
