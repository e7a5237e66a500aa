/*
 * Works out the casino's number rules from the constant tables below: the bet step for a bet, the
 * cash each level needs, the reward for shared achievements and the money text. Each function
 * reads only its arguments and these tables and keeps no state, so the calls need no order.
 */
#include "game/rules/GameplayRules.h"

#include <cmath>

namespace Tolvik {

namespace {

constexpr LevelAchievement level_table[] = {
    {10, 28, 2000},
    {15, 29, 5000},
    {20, 30, 10'000},
    {30, 31, 20'000},
    {40, 32, 50'000},
    {50, 33, 100'000},
    {75, 34, 1'000'000},
    {99, 35, top_bet_limit},
};

// Pairs are read in order; a bet at or above a pair's threshold takes that pair's step, and the
// last pair's zero threshold matches any bet that passed the others.
struct BetStep {
    int64_t threshold; // 0 ends the table
    int64_t step;
};

constexpr BetStep bet_steps[] = {
    {1000, 1},
    {100'000, 10},
    {10'000'000, 100},
    {1'000'000'000, 1000},
    {100'000'000'000, 100'000},
    {10'000'000'000'000, 1'000'000},
    {0, 100'000'000},
};

int decimal_digits(int64_t value)
{
    int digits = 0;
    for (; value != 0; value /= 10)
        ++digits;
    return digits;
}

} // namespace

std::span<const LevelAchievement> level_achievements()
{
    return level_table;
}

// For example, a bet of 200'000 passes the thresholds 1000 and 100'000 and stops at 10'000'000, so
// its step is 10. A bet below 1000 stops at once and keeps the starting step of 1.
int64_t bet_step(int64_t bet)
{
    int64_t step = 1;
    for (const BetStep& pair : bet_steps) {
        if (pair.threshold != 0 && bet < pair.threshold)
            break;
        step = pair.step;
    }
    return step;
}

// Each level adds i + 300·2^(i/7) to the one before, truncated. Level 2 is 332 + 2 + 365.7, which
// is 699. It rounds to 690, which differs from 330, and then to the nearest hundred, 700. Level 0
// is 0.
int64_t level_threshold(uint32_t n)
{
    // Beyond the last level the doubling every seven levels would leave the 64-bit range.
    if (n > max_level)
        n = max_level;
    int64_t previous = 0;
    int64_t current = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        previous = current;
        current = static_cast<int64_t>(i + 300.0 * std::pow(2.0, i / 7.0) + static_cast<double>(current));
    }

    // The rounding passes: two fewer than the previous level's digits, and none while the previous
    // level is 0.
    int digits = decimal_digits(previous);
    if (digits > 2)
        digits -= 2;
    int64_t scale = 10;
    for (int d = 0; d < digits; ++d) {
        const int64_t previous_rounded = previous / scale * scale;
        const int64_t unrounded = current;
        current = current / scale * scale;
        // This pass would make the level equal the previous one rounded alike, so the level keeps
        // the rounding of the pass before.
        if (previous_rounded == current) {
            current = unrounded;
            break;
        }
        previous = previous_rounded;
        scale *= 10;
    }

    // Small levels go to the nearest hundred, half up: level 1's 332 becomes 300.
    if (current < 1000)
        current = (current + 50) / 100 * 100;
    return current;
}

// The reward comes from the first bound of 1000, 10'000 … 100'000'000 that is not below the cash.
// Cash of 5000 gives 250 and cash of 2'000'000 gives 100'000. Cash above every bound ends with the
// bound at 1'000'000'000, which gives 10'000'000. Negative cash gets the first reward, 100.
int64_t achievement_reward(int64_t cash)
{
    if (cash == 0)
        return 0;
    int64_t bound = 1000;
    for (; bound <= 100'000'000; bound *= 10) {
        if (bound < cash)
            continue;
        switch (bound) {
        case 1000:
            return 100;
        case 10'000:
            return 250;
        case 100'000:
            return 1000;
        default:
            return bound / 100;
        }
    }
    return bound / 100;
}

namespace {

// The money text without its leading blank: "-1.234 $".
void append_bare_money(JX::TString& out, int64_t value)
{
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        out.append('-');
        magnitude = 0 - magnitude;
    }
    // Twenty places hold every 64-bit unsigned value.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // The digits are stored lowest first and written highest first. A dot follows each digit that
    // has a multiple of three digits after it, so 1234 is written "1.234".
    for (int i = count - 1; i >= 0; --i) {
        out.append(digits[i]);
        if (i > 0 && i % 3 == 0)
            out.append('.');
    }
    out.append(" $");
}

} // namespace

void append_money(JX::TString& out, int64_t value)
{
    out.append(' ');
    append_bare_money(out, value);
}

void append_gain(JX::TString& out, int64_t amount)
{
    out.append('+');
    append_bare_money(out, amount);
}

void append_prize(JX::TString& out, int64_t before, int64_t after)
{
    // The growth in unsigned arithmetic: the win wraps in 64 bits as the controller's does.
    append_gain(out, static_cast<int64_t>(static_cast<uint64_t>(after) - static_cast<uint64_t>(before)));
    // With before 5 and after 6, the text reads "+1 $ → 6 $".
    out.append(" \u2192 ");
    append_bare_money(out, after);
}

} // namespace Tolvik
