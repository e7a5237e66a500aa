// The fixed number rules of the casino economy: bet steps, experience level
// thresholds, the level achievements with their bet limits, the sharing reward
// and the money text. Pure functions over constant tables; any thread.
#pragma once

#include "core/TString.h"

#include <cstdint>
#include <span>

namespace Tolvik {

constexpr uint32_t max_level = 99;
// The bet limit before any level achievement is earned, and the limit of the last one.
constexpr int64_t base_bet_limit = 1000;
constexpr int64_t top_bet_limit = 99'999'999'999;

// A level that unlocks an achievement, and the bet limit the achievement grants.
struct LevelAchievement {
    uint32_t level;
    uint32_t achievement; // the achievement's number ("exp_10" … "exp_99" are 28..35)
    int64_t bet_limit;
};

// The eight level achievements, lowest level first.
std::span<const LevelAchievement> level_achievements();

// The amount the bet buttons add or take at this bet: that of the last step
// pair whose threshold is not above the bet.
int64_t bet_step(int64_t bet);

// Cash needed for level n, rounded to the coarsest power of ten that still
// keeps it apart from the previous level's. Levels above the last count as the last.
int64_t level_threshold(uint32_t n);

// The cash a shared achievement or level-up pays, growing with the cash held; 0 with no cash.
int64_t achievement_reward(int64_t cash);

// Appends the money text of value: a blank, a minus for negative values, the
// digits grouped in threes by '.', a blank and "$" (" 1.234 $").
void append_money(JX::TString& out, int64_t value);

// Appends what a side game adds to the win, "+1 $" (money as above without its leading blank).
void append_gain(JX::TString& out, int64_t amount);
// Appends what a side game pays before the player commits: the amount the win grows by and
// the win it becomes, "+1 $ → 6 $".
void append_prize(JX::TString& out, int64_t before, int64_t after);

// What finding the red queen adds to the second multiplier.
constexpr int64_t find_the_queen_win_step = 1;

} // namespace Tolvik
