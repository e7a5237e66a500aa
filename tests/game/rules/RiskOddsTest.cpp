// The chance of the risk ladders: the needle's saw tooth and the sounds it strikes, the
// decision of a press with its sweet zone and vetoes, the head start, and over many gambles
// with the engine's generator the share of won presses against the exact chance.
#include "RiskTestSupport.h"

#include "core/Random.h"
#include "game/rules/RiskOdds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Tolvik {
namespace {

using test::ScriptedDraws;

// One frame at 60 frames a second; the needle tests step by this amount.
constexpr float frame = 1.0f / 60.0f;

// Each case gives a needle and a time step, then the needle and sound that step_needle must
// return. The needle loses twice the elapsed time, so from 1.0 one frame leaves 1 - 2/60, about
// 0.9667. A value at or below 0 wraps up by whole sweeps of 1: -1.5 with no time passing becomes
// 0.5, and that case still expects sweep_start, not middle. Reaching 0.5 from above sounds middle,
// but starting on 0.5 does not sound it again.
TEST(RiskOddsTest, TheNeedleFallsTwiceASecondAndStrikesItsSoundsAtTheStartAndTheMiddle)
{
    const struct Case {
        const char* name;
        float needle;
        float dt;
        float after;
        NeedleSound sound;
    } cases[] = {
        {"falls by twice the frame time", 1.0f, frame, 1.0f - 2.0f * frame, NeedleSound::none},
        {"passing the middle", 0.51f, 0.01f, 0.49f, NeedleSound::middle},
        {"landing on the middle counts as passing it", 0.6f, 0.05f, 0.5f, NeedleSound::middle},
        {"below the middle already", 0.5f, 0.01f, 0.48f, NeedleSound::none},
        {"at 0 it starts a new sweep", 0.0f, frame, 1.0f - 2.0f * frame, NeedleSound::sweep_start},
        {"below 0 it wraps by whole sweeps", -1.5f, 0.0f, 0.5f, NeedleSound::sweep_start},
        {"a small overshoot carries into the next sweep", -0.02f, frame, 0.98f - 2.0f * frame, NeedleSound::sweep_start},
    };
    for (const Case& c : cases) {
        const NeedleStep step = step_needle(c.needle, c.dt);
        // The tolerance absorbs float rounding in the 2 * frame steps.
        EXPECT_NEAR(step.needle, c.after, 1e-5f) << c.name;
        EXPECT_EQ(step.sound, c.sound) << c.name;
    }
}

// From 0.25, sixty frames take 2.0 off the needle, two whole sweeps that end back at 0.25. It
// crosses 0 near frame 8 and again half a second later, and it passes 0.5 once in each of the two
// sweeps that follow, which gives two of each sound.
TEST(RiskOddsTest, OverOneSecondTheNeedleSweepsTwiceWithTwoSoundsEach)
{
    float needle = 0.25f;
    int starts = 0;
    int middles = 0;
    // Each extreme starts from the opposite end so that the first step replaces both.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        const NeedleStep step = step_needle(needle, frame);
        needle = step.needle;
        starts += step.sound == NeedleSound::sweep_start ? 1 : 0;
        middles += step.sound == NeedleSound::middle ? 1 : 0;
        lowest = std::fmin(lowest, needle);
        highest = std::fmax(highest, needle);
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(middles, 2);
    // The needle must cover nearly the whole scale: the wrap lifts it to about 1 and the fall
    // takes it to about 0.
    EXPECT_GT(highest, 0.9f);
    EXPECT_LT(lowest, 0.1f);
}

// For rungs 1 to 4 the index is 2 * rung for sweep_start and 2 * rung + 1 for middle, so rung 3's
// middle is 7; rung 5 and the none sound give -1.
TEST(RiskOddsTest, EachRungHasItsOwnPairOfNeedleSounds)
{
    const struct Case {
        unsigned rung;
        NeedleSound sound;
        int index;
    } cases[] = {
        {1, NeedleSound::sweep_start, 2}, // "risiko1a"
        {1, NeedleSound::middle, 3}, // "risiko1b"
        {2, NeedleSound::sweep_start, 4},
        {3, NeedleSound::middle, 7},
        {4, NeedleSound::sweep_start, 8},
        {4, NeedleSound::middle, 9}, // "risiko4b", the last of the list
        {5, NeedleSound::sweep_start, -1}, // the top rung has no sounds of its own
        {5, NeedleSound::middle, -1},
        {2, NeedleSound::none, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needle_sound_index(c.rung, c.sound), c.index) << "rung " << c.rung;
}

// Float draws: the sweet zone's centre (0.5 puts it at 0.75), then the level veto; word
// draws: the share veto, then the coin (odd wins).
TEST(RiskOddsTest, APressWinsInTheSweetZoneUnlessVetoedAndIsOtherwiseACoinToss)
{
    // Each case lists exactly the draws decide_press must make, in order. A needle below 0.5 draws
    // no float, only the coin word, and a needle outside the zone draws the centre but no level
    // float. A level factor of 1 vetoes at 0.1 and lets 0.2 through. With two shares, word 1
    // vetoes and word 2 does not; with six shares, word 5 still vetoes. After a veto the coin
    // decides, and with share set a win needs no coin draw.
    const struct Case {
        const char* name;
        float needle;
        RiskOdds odds;
        bool share;
        std::vector<float> floats;
        std::vector<uint32_t> words;
        bool won;
    } cases[] = {
        {"low needle, heads", 0.3f, {1.0f, 0.0f, 0}, false, {}, {1}, true},
        {"low needle, tails", 0.3f, {1.0f, 0.0f, 0}, false, {}, {2}, false},
        {"frustometer 0 has no zone: tails", 0.8f, {0.0f, 0.0f, 0}, false, {0.5f}, {0}, false},
        {"frustometer 0 has no zone: heads", 0.8f, {0.0f, 0.0f, 0}, false, {0.5f}, {7}, true},
        {"in the zone: a sure win", 0.8f, {0.4f, 0.0f, 0}, false, {0.5f, 0.99f}, {4}, true},
        {"in the zone, level veto, tails", 0.8f, {0.4f, 1.0f, 0}, false, {0.5f, 0.1f}, {0}, false},
        {"in the zone, level veto, heads", 0.8f, {0.4f, 1.0f, 0}, false, {0.5f, 0.1f}, {1}, true},
        {"in the zone, level veto missed", 0.8f, {0.4f, 1.0f, 0}, false, {0.5f, 0.2f}, {4}, true},
        {"in the zone, share veto, tails", 0.8f, {0.4f, 0.0f, 2}, false, {0.5f, 0.9f}, {1, 0}, false},
        {"in the zone, share veto missed", 0.8f, {0.4f, 0.0f, 2}, false, {0.5f, 0.9f}, {2}, true},
        {"six shares veto every sure win", 0.8f, {0.4f, 0.0f, 6}, false, {0.5f, 0.9f}, {5, 0}, false},
        {"outside the zone (centre 0.63, half 0.1)", 0.9f, {0.4f, 0.0f, 0}, false, {0.99999f}, {0}, false},
        {"share wins below the middle", 0.2f, {0.0f, 0.0f, 0}, true, {}, {}, true},
        {"share wins after a veto", 0.8f, {0.4f, 1.0f, 0}, true, {0.5f, 0.0f}, {}, true},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.floats, c.words);
        EXPECT_EQ(decide_press(c.needle, c.odds, c.share, draws), c.won) << c.name;
        // Together these checks pin the draw count: no scripted value is left unused, and a taken
        // count equal to the script's size means no extra call fell back to the 0.5 or 0 default.
        EXPECT_EQ(draws.floats_left(), 0u) << c.name << ": every float given is drawn";
        EXPECT_EQ(draws.words_left(), 0u) << c.name << ": every word given is drawn";
        EXPECT_EQ(draws.floats_taken, static_cast<int>(c.floats.size())) << c.name << ": no more floats";
        EXPECT_EQ(draws.words_taken, static_cast<int>(c.words.size())) << c.name << ": no more words";
    }
}

// Centres span 0.24, from 0.63 to 0.87, and the zone's half width is a quarter of the frustometer.
// At needle 0.75 with frustometer 0.24, the half width 0.06 covers centres 0.69 to 0.81, half of
// them, giving 0.5 + 0.5 * 0.5 = 0.75. A level factor of 1 vetoes 15 percent of sure wins, and the
// coin wins half of those back: 1 - 0.5 * 0.15 = 0.925.
TEST(RiskOddsTest, TheExactChanceOfAPress)
{
    const struct Case {
        const char* name;
        float needle;
        RiskOdds odds;
        double chance;
    } cases[] = {
        {"frustometer 0 is a coin toss high", 0.8f, {0.0f, 0.0f, 0}, 0.5},
        {"frustometer 0 is a coin toss low", 0.2f, {0.0f, 0.0f, 0}, 0.5},
        {"below the middle there is no zone", 0.4f, {1.0f, 0.0f, 0}, 0.5},
        {"a full frustometer covers every centre", 0.75f, {1.0f, 0.0f, 0}, 1.0},
        {"half the centres", 0.75f, {0.24f, 0.0f, 0}, 0.75},
        {"the level veto at factor 1", 0.75f, {1.0f, 1.0f, 0}, 0.925},
        {"three shares veto half", 0.75f, {1.0f, 0.0f, 3}, 0.75},
        {"six shares veto all", 0.75f, {1.0f, 0.0f, 6}, 0.5},
        {"the zone reaches past the centres", 0.95f, {0.4f, 0.0f, 0}, 0.5 + 0.5 * (0.87 - 0.85) / 0.24},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(press_win_chance(c.needle, c.odds), c.chance, 1e-6) << c.name;
}

// Float draws of the stake ladder: x, the test against the frustration, then the two parts
// of y; of the side-game ladder: the test, then a word for the rung.
TEST(RiskOddsTest, TheHeadStart)
{
    // The stake ladder stays at rung 1 unless the test float passes; then y picks rung 4 below
    // 0.2, rung 3 below 0.5 and rung 2 otherwise, and a level of 1 turns parts 0.5 and 0.1 into a
    // y in the middle band. The side-game ladder starts at rung 2 without a head start; with one,
    // words 3, 1 and 2 lead to rungs 2, 3 and 4.
    const struct Case {
        const char* name;
        RiskLadderKind kind;
        RiskOdds odds;
        std::vector<float> floats;
        std::vector<uint32_t> words;
        unsigned rung;
    } cases[] = {
        {"stake: no head start", RiskLadderKind::all_or_nothing, {0.1f, 0.0f, 0}, {0.0f, 0.9f}, {}, 1},
        {"stake: y below 0.2", RiskLadderKind::all_or_nothing, {0.1f, 0.0f, 0}, {0.0f, 0.1f, 0.0f, 0.1f}, {}, 4},
        {"stake: y below 0.5", RiskLadderKind::all_or_nothing, {0.1f, 0.0f, 0}, {0.0f, 0.1f, 0.0f, 0.3f}, {}, 3},
        {"stake: y from 0.5", RiskLadderKind::all_or_nothing, {0.1f, 0.0f, 0}, {0.0f, 0.1f, 0.0f, 0.7f}, {}, 2},
        {"stake: the level raises y", RiskLadderKind::all_or_nothing, {0.1f, 1.0f, 0}, {0.0f, 0.1f, 0.5f, 0.1f}, {}, 3},
        {"stake: a frustrated player always", RiskLadderKind::all_or_nothing, {0.95f, 0.0f, 0}, {0.99f, 0.99f, 0.0f, 0.1f},
            {}, 4},
        {"side games: no head start starts at 2", RiskLadderKind::time_to_gamble, {0.1f, 0.0f, 0}, {0.9f}, {}, 2},
        {"side games: head start to 2", RiskLadderKind::time_to_gamble, {0.1f, 0.0f, 0}, {0.1f}, {3}, 2},
        {"side games: head start to 3", RiskLadderKind::time_to_gamble, {0.1f, 0.0f, 0}, {0.1f}, {1}, 3},
        {"side games: head start to 4", RiskLadderKind::time_to_gamble, {0.1f, 0.0f, 0}, {0.1f}, {2}, 4},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.floats, c.words);
        EXPECT_EQ(head_start(c.kind, c.odds, draws), c.rung) << c.name;
        // Equal counts mean the script is used up and no default draws were made beyond it.
        EXPECT_EQ(draws.floats_taken, static_cast<int>(c.floats.size())) << c.name;
        EXPECT_EQ(draws.words_taken, static_cast<int>(c.words.size())) << c.name;
    }
}

TEST(RiskOddsTest, HeadStartsStayInTheirRangesAndReachEveryRungOfThem)
{
    // A fixed seed makes the 20,000 random frustometer and level pairs the same on every run. The
    // stake ladder must reach every rung from 1 to 4, and the side-game ladder only 2 to 4.
    JX::seed(2024);
    std::set<unsigned> stake;
    std::set<unsigned> side;
    for (int i = 0; i < 20000; ++i) {
        const RiskOdds odds {JX::random_float(), JX::random_float(), 0};
        stake.insert(head_start(RiskLadderKind::all_or_nothing, odds, engine_draws()));
        side.insert(head_start(RiskLadderKind::time_to_gamble, odds, engine_draws()));
    }
    EXPECT_EQ(stake, (std::set<unsigned> {1, 2, 3, 4}));
    EXPECT_EQ(side, (std::set<unsigned> {2, 3, 4}));
}

TEST(RiskOddsTest, EachRungOfTheStakeLadderSetsItsMultiplier)
{
    // Rungs 0 and 1 pay 1, rung 2 pays 2, rung 3 pays 4, and rung 4 and every higher rung tested
    // pay 5.
    const int64_t expected[] = {1, 1, 2, 4, 5, 5, 5};
    for (unsigned rung = 0; rung < std::size(expected); ++rung)
        EXPECT_EQ(rung_multiplier(rung), expected[rung]) << "rung " << rung;
}

// Many presses at needles spread evenly over the scale, drawn with the engine's generator
// from a fixed seed: the share of wins must match the mean exact chance. With 200,000 presses
// the standard error is below 0.0012; the tolerance of 0.005 is more than four of them.
TEST(RiskOddsTest, OverManyGamblesTheShareOfWinsMatchesTheOdds)
{
    const struct Case {
        const char* name;
        RiskOdds odds;
        // When this is negative, each press draws its needle uniformly from the generator;
        // otherwise every press is made at that one needle.
        float needle; // below 0: spread over the scale
    } cases[] = {
        {"fresh game", {0.1f, 0.0f, 0}, -1.0f},
        {"frustrated", {0.8f, 0.0f, 0}, -1.0f},
        {"frustrated at level 60", {0.8f, 0.5f, 0}, -1.0f},
        {"frustrated after two shares", {0.8f, 0.0f, 2}, -1.0f},
        {"no frustration at level 100", {0.0f, 0.99999994f, 0}, -1.0f},
        {"frustrated, pressing at 0.75", {0.6f, 0.25f, 1}, 0.75f},
        {"frustrated, pressing late at 0.55", {0.6f, 0.0f, 0}, 0.55f},
    };
    constexpr int presses = 200000;
    constexpr int grid = 20000;
    for (const Case& c : cases) {
        // Reseeding for each case keeps its outcome independent of the cases run before it.
        JX::seed(777);
        int won = 0;
        for (int i = 0; i < presses; ++i) {
            // The needle draw comes from the same generator as the press's own draws, so the two
            // interleave.
            const float needle = c.needle >= 0.0f ? c.needle : JX::random_float();
            won += decide_press(needle, c.odds, false, engine_draws()) ? 1 : 0;
        }
        double expected = 0.0;
        if (c.needle >= 0.0f) {
            expected = press_win_chance(c.needle, c.odds);
        } else {
            // Midpoints (k + 0.5) / 20000 average the exact chance over the scale, which stands in
            // for the mean over a uniformly drawn needle.
            for (int k = 0; k < grid; ++k)
                expected += press_win_chance((static_cast<float>(k) + 0.5f) / grid, c.odds);
            expected /= grid;
        }
        EXPECT_NEAR(static_cast<double>(won) / presses, expected, 0.005) << c.name;
    }
}

} // namespace
} // namespace Tolvik
