// CoachMode: the player's choice of strategy coach at the poker table, kept in settings.dat
// as the key "coach": off (the default), hints (the best hold marked before each draw, the
// top holds on request) or trainer (each draw judged after it is made, with the session's
// tally). Free functions over the settings store; user-interface thread only.
#pragma once

namespace JX {
class Settings;
}

namespace Tolvik {

enum class CoachMode : int {
    off = 0,
    hints = 1,
    trainer = 2,
};

inline constexpr const char* coach_setting = "coach";
inline constexpr int coach_mode_count = 3;

// Registers "coach" with off ("0") as its default.
void register_coach_setting(JX::Settings& settings);
// The stored choice; a value this version does not know (or none) reads as off.
CoachMode coach_mode_of(const JX::Settings& settings);

} // namespace Tolvik
