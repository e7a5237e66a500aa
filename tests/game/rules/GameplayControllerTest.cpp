/*
 * Exercises GameplayController, which holds the live game of the current mode plus a stored copy
 * for each mode and handles betting, winnings, levels, clocks, saving and score entry. The fixture
 * wires a FakeGameplayHost in as services and screens, so every score, statistics call, unlock and
 * settle the controller reports can be counted. start(mode) puts a game with cash 100 in play, and
 * most tests then edit game() directly and call one controller method. Mode 0 is the open mode
 * with an upward clock; modes 1 to 3 count down. Tests that seed JX rely on tick sharing that
 * generator.
 */
#include "GameplayTestSupport.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>

namespace Tolvik {
namespace {

using test::GameplayFixture;

class GameplayControllerTest : public GameplayFixture { };

TEST_F(GameplayControllerTest, SetBetFactorPlacesTheBetBetweenOneAndTheCeiling)
{
    // The bet is 1 + ceil(factor × (ceiling − 1)) with ceiling = min(cash, limit) and a starting
    // limit of 1000; for example cash 5000 at 0.5 gives 1 + ceil(0.5 × 999) = 501. Factors are
    // clamped to 0..1 before being stored, and with no cash the bet is 0.
    const struct Case {
        const char* name;
        int64_t cash;
        float factor;
        int64_t bet;
        float stored_factor;
    } cases[] = {
        {"full with cash below the limit", 100, 1.0f, 100, 1.0f},
        {"empty", 100, 0.0f, 1, 0.0f},
        {"half rounds up", 100, 0.5f, 51, 0.5f},
        {"below zero clamps", 100, -3.0f, 1, 0.0f},
        {"above one clamps", 100, 7.0f, 100, 1.0f},
        {"not a number counts as zero", 100, std::nanf(""), 1, 0.0f},
        {"full with cash above the limit", 5000, 1.0f, 1000, 1.0f},
        {"half of the limit", 5000, 0.5f, 501, 0.5f},
        {"one coin left", 1, 1.0f, 1, 1.0f},
        {"no cash left", 0, 1.0f, 0, 1.0f},
    };
    start(0);
    for (const Case& c : cases) {
        game().cash = c.cash;
        controller.set_bet_factor(c.factor);
        EXPECT_EQ(game().bet, c.bet) << c.name;
        EXPECT_EQ(game().bet_factor, c.stored_factor) << c.name;
    }
}

// Below 100,000 the step is 1, and from 100,000 on it is 10; a step down from 100,005 lands on the
// multiple of ten 99,990. The result is kept between 1 and min(cash, limit).
TEST_F(GameplayControllerTest, StepBetMovesByTheStepOfTheCurrentBet)
{
    const struct Case {
        const char* name;
        int64_t cash;
        int64_t limit;
        int64_t bet;
        int direction;
        int64_t stepped;
    } cases[] = {
        {"up to the ten step", 10'000'000, 1'000'000, 99'999, +1, 100'000},
        {"up by ten", 10'000'000, 1'000'000, 100'000, +1, 100'010},
        {"down by ten rounds down", 10'000'000, 1'000'000, 100'005, -1, 99'990},
        {"not below one", 100, 1000, 1, -1, 1},
        {"not above the limit", 5000, 1000, 1000, +1, 1000},
        {"not above the cash", 50, 1000, 50, +1, 50},
        {"up by one", 100, 1000, 50, +1, 51},
    };
    start(0);
    for (const Case& c : cases) {
        // The limit is set before the cash and bet, so each case sees its own ceiling.
        grant_bet_limit(c.limit);
        game().cash = c.cash;
        game().bet = c.bet;
        controller.step_bet(c.direction);
        EXPECT_EQ(game().bet, c.stepped) << c.name;
        // The stored factor is recomputed from the stepped bet as (bet − 1) / (ceiling − 1); bet
        // 51 under a ceiling of 100 gives 50 / 99.
        const int64_t ceiling = std::min(c.cash, c.limit);
        EXPECT_FLOAT_EQ(
            game().bet_factor, static_cast<float>(c.stepped - 1) / static_cast<float>(ceiling - 1))
            << c.name;
    }
}

TEST_F(GameplayControllerTest, UpdateBetFactorFollowsBetAndCash)
{
    // A bet above the cash is cut to the cash, and the factor is (bet − 1) / (ceiling − 1): cash
    // 101 and bet 51 give 50 / 100 = 0.5. A ceiling of 1 or 0 gives factor 0 and no division.
    const struct Case {
        const char* name;
        int64_t cash;
        int64_t bet;
        int64_t bet_after;
        float factor;
    } cases[] = {
        {"in the middle", 101, 51, 51, 0.5f},
        {"bet above cash is cut", 40, 60, 40, 1.0f},
        {"ceiling is the limit", 100'000, 1000, 1000, 1.0f},
        {"one coin", 1, 1, 1, 0.0f},
        {"no cash", 0, 5, 0, 0.0f},
    };
    start(0);
    for (const Case& c : cases) {
        game().cash = c.cash;
        game().bet = c.bet;
        controller.update_bet_factor();
        EXPECT_EQ(game().bet, c.bet_after) << c.name;
        EXPECT_FLOAT_EQ(game().bet_factor, c.factor) << c.name;
    }
}

TEST_F(GameplayControllerTest, EarnedLevelAchievementsSetTheLimitAndRaiseTheLevel)
{
    // Each level achievement carries a level and a bet limit, and the last earned one in table
    // order decides both: 30 gives level 20 and 10,000, 28 with 31 gives 30 and 20,000. The level
    // only rises, so a level of 45 stays while the limit still follows achievement 28.
    const struct Case {
        const char* name;
        std::set<uint32_t> earned;
        uint32_t level_before;
        int64_t limit;
        uint32_t level_after;
    } cases[] = {
        {"none", {}, 3, 1000, 3},
        {"exp_20", {30}, 0, 10'000, 20},
        {"the last earned in table order counts", {28, 31}, 0, 20'000, 30},
        {"a higher level stays", {28}, 45, 2000, 45},
        {"exp_99", {35}, 0, 99'999'999'999, 99},
    };
    for (const Case& c : cases) {
        host.earned = c.earned;
        controller.set_experience(c.level_before);
        // The levels come from the host's earned set, so update_bet_limit must run after
        // host.earned is set.
        controller.update_bet_limit();
        EXPECT_EQ(controller.bet_limit(), c.limit) << c.name;
        EXPECT_EQ(controller.experience(), c.level_after) << c.name;
    }
}

TEST_F(GameplayControllerTest, AWonHandIsCollectedWithBothMultipliers)
{
    start(0);
    game().bet = 10;
    // Charging takes the bet from the cash at once (100 − 10 = 90) and counts a hand.
    controller.charge_bet();
    EXPECT_EQ(game().cash, 90);
    EXPECT_EQ(game().poker_hands_count, 1u);

    controller.multiply(3);
    EXPECT_EQ(game().last_win, 10);
    controller.set_multiplier2(2);
    EXPECT_EQ(game().last_win, 30);
    // win_sum_after_adding(1) previews the sum with multiplier2 raised by one: 10 × 3 × 3 = 90.
    EXPECT_EQ(controller.win_sum_after_adding(1), 90) << "the prize a side game shows beforehand";
    controller.add_multiplier2(1);
    EXPECT_EQ(game().last_win, 60);
    // win_sum is bet × multiplier × multiplier2 = 10 × 3 × 3 = 90, which cash_in adds to the 90
    // left, giving 180.
    EXPECT_EQ(controller.win_sum(), 90);

    controller.cash_in();
    EXPECT_EQ(game().cash, 180);
    EXPECT_EQ(game().multiplier, 1);
    EXPECT_EQ(game().multiplier2, 1);
    EXPECT_EQ(game().last_win, 0);
    // Collecting resets both multipliers and last_win, then reports one statistics sample and one
    // score, each with the new cash.
    ASSERT_EQ(host.statistics.size(), 1u);
    EXPECT_EQ(host.statistics[0].what, "sample");
    EXPECT_EQ(host.statistics[0].cash, 180);
    ASSERT_EQ(host.scores.size(), 1u);
    EXPECT_EQ(host.scores[0].cash, 180);
}

TEST_F(GameplayControllerTest, CashInNeedsAPositiveMultiplier)
{
    start(0);
    game().bet = 10;
    // A multiplier of 0 leaves nothing to collect, so cash_in changes nothing and reports nothing.
    controller.multiply(0);
    controller.cash_in();
    EXPECT_EQ(game().cash, 100);
    EXPECT_TRUE(host.statistics.empty());
    EXPECT_TRUE(host.scores.empty());
}

TEST_F(GameplayControllerTest, CashInHalfKeepsTheMultipliers)
{
    start(0);
    game().bet = 10;
    controller.multiply(3);
    // Half of 10 × 3 is 15, so cash goes from 100 to 115 while the multiplier stays 3 for the rest
    // of the gamble.
    controller.cash_in_half();
    EXPECT_EQ(game().cash, 115);
    EXPECT_EQ(game().multiplier, 3);
    EXPECT_EQ(host.scores.size(), 1u);
}

TEST_F(GameplayControllerTest, LosingEverythingMakesTheGameBankrupt)
{
    start(0);
    game().bet = 100;
    controller.charge_bet();
    // Losing with the whole cash bet leaves 0 and marks the game bankrupt, with one sample of cash
    // 0 for the chart.
    controller.lose();
    EXPECT_EQ(game().cash, 0);
    EXPECT_TRUE(game().bankrupt);
    ASSERT_EQ(host.statistics.size(), 1u);
    EXPECT_EQ(host.statistics[0].cash, 0);
    // Bankruptcy is what makes check_end return true, and it also marks the game finished.
    EXPECT_TRUE(controller.check_end());
    EXPECT_TRUE(game().game_finished);
}

TEST_F(GameplayControllerTest, EverySettledHandOrGambleAsksForASave)
{
    struct Case {
        const char* name;
        void (*settle)(GameplayController& controller);
    };
    // The comma operator runs multiply and then the collect call in each lambda; every case starts
    // over from start(0) with a charged bet.
    const Case cases[] = {
        {"a won hand collected", [](GameplayController& c) { c.multiply(2), c.cash_in(); }},
        {"a lost hand", [](GameplayController& c) { c.lose(); }},
        {"half a gamble collected", [](GameplayController& c) { c.multiply(2), c.cash_in_half(); }},
        {"cash given", [](GameplayController& c) { c.add_cash(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(0);
        controller.charge_bet();
        host.settles = 0;
        c.settle(controller);
        EXPECT_EQ(host.settles, 1);
    }
    start(0);
    // Settles are reset before the charge, so a settle from charging itself would also fail this
    // check.
    host.settles = 0;
    controller.charge_bet();
    controller.multiply(2);
    EXPECT_EQ(host.settles, 0) << "a hand in play is not saved";
}

TEST_F(GameplayControllerTest, ATimedGamesEndIsSavedWithItsScore)
{
    start(1);
    // With no time left, check_end finishes the game but returns false, because only bankruptcy
    // returns true.
    game().game_time = 0.0f;
    EXPECT_FALSE(controller.check_end());
    host.settles = 0;
    // save_mode enters the finished timed game's score and reports one settle.
    controller.save_mode();
    ASSERT_EQ(host.scores.size(), 1u);
    EXPECT_EQ(host.settles, 1) << "the score's game end waits for a later save";
    // A second save of the same ended game must not enter the score again.
    controller.save_mode();
    EXPECT_EQ(host.scores.size(), 1u) << "one score per game";
}

TEST_F(GameplayControllerTest, LostStoredGamesKeepTheirHistoriesOnce)
{
    // keep_histories marks the stored games as lost games whose histories are kept, which the next
    // fresh load honours once.
    controller.keep_histories();
    controller.set_current_mode(2);
    controller.load_mode(2, false);
    for (const auto& call : host.statistics)
        EXPECT_NE(call.what, "clear") << "the first fresh game after lost games cleared its history";
    controller.game().game_finished = true;
    // Forcing a restart of the finished game starts a fresh one, whose last two calls are a clear
    // and a sample of its starting cash.
    controller.restart_if_finished(true, false);
    ASSERT_GE(host.statistics.size(), 2u);
    EXPECT_EQ(host.statistics[host.statistics.size() - 2].what, "clear") << "a later fresh game starts a new history";
    EXPECT_EQ(host.statistics.back().what, "sample") << "from its starting cash";
}

TEST_F(GameplayControllerTest, AddCashSubmitsOnlyARealChange)
{
    start(0);
    // A zero amount is no change, so no score is entered; 250 on top of 100 gives 350 and one
    // score.
    controller.add_cash(0);
    EXPECT_TRUE(host.scores.empty());
    controller.add_cash(250);
    EXPECT_EQ(game().cash, 350);
    EXPECT_EQ(host.scores.size(), 1u);
}

TEST_F(GameplayControllerTest, CashNeverOverflows)
{
    start(0);
    game().cash = GameplayController::max_cash - 1;
    // Adding the int64 maximum to max_cash − 1 ends at max_cash instead of wrapping.
    controller.add_cash(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(game().cash, GameplayController::max_cash);
}

TEST_F(GameplayControllerTest, ClampAndSubmitEntersScoresByMode)
{
    // Fixing the zone to UTC makes the date texts the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // Rules per case: the open mode enters a score every time, dated now, after capping cash at
    // max_cash; a running timed game enters nothing; a finished timed game is dated by its
    // start_date of 86,400 seconds; no_mode enters nothing.
    const struct Case {
        const char* name;
        int32_t mode;
        bool finished;
        int64_t cash;
        bool submitted;
        int64_t stored_cash;
        const char* text;
    } cases[] = {
        {"open mode always, dated now", 0, false, 500, true, 500, "2023-11-14,  22:13"},
        {"open mode caps the cash", 0, false, 2'000'000'000'000'000'000, true, GameplayController::max_cash,
            "2023-11-14,  22:13"},
        {"timed mode while running", 1, false, 500, false, 500, ""},
        {"timed mode at the end, dated by the start", 3, true, 700, true, 700, "1970-01-02,  00:00"},
        {"no mode", no_mode, true, 700, false, 700, ""},
    };
    for (const Case& c : cases) {
        host.scores.clear();
        game().mode = c.mode;
        game().game_finished = c.finished;
        game().start_date = 86'400;
        game().cash = c.cash;
        // The cash is clamped even when no score is entered, so stored_cash is checked for every
        // case.
        controller.clamp_and_submit();
        EXPECT_EQ(game().cash, c.stored_cash) << c.name;
        ASSERT_EQ(host.scores.size(), c.submitted ? 1u : 0u) << c.name;
        if (c.submitted) {
            EXPECT_EQ(host.scores[0].mode, c.mode) << c.name;
            EXPECT_EQ(host.scores[0].cash, c.stored_cash) << c.name;
            EXPECT_EQ(host.scores[0].text, c.text) << c.name;
        }
    }
}

// However a timed game whose time ran out is left (the time-over screen, or the
// options' way to the menu from a hand or a gamble), its score is entered once.
TEST_F(GameplayControllerTest, ATimedGameThatRanOutEntersItsScoreOnceWhereverItEnded)
{
    const struct Case {
        const char* name;
        bool through_time_over_screen;
        int64_t won_after_time_ran_out;
    } cases[] = {
        {"left for the menu mid-hand", false, 0},
        {"a win collected after the time ran out, then the menu", false, 40},
        {"the time-over screen", true, 0},
    };
    for (const Case& c : cases) {
        start(1);
        game().cash = 500;
        game().game_time = 0.0f;
        // When the clock runs out, check_end returns false while time_over turns true, so the two
        // flags must be read separately.
        EXPECT_FALSE(controller.check_end()) << c.name;
        ASSERT_TRUE(controller.time_over()) << c.name;
        // Cash won after the clock ran out is part of the score: 500 + 40 = 540.
        if (c.won_after_time_ran_out != 0)
            controller.add_cash(c.won_after_time_ran_out);
        if (c.through_time_over_screen)
            controller.clamp_and_submit();
        // Two saves in a row check that the score is entered once, whichever way the game was
        // left.
        controller.save_mode();
        controller.save_mode();
        ASSERT_EQ(host.scores.size(), 1u) << c.name;
        EXPECT_EQ(host.scores[0].mode, 1) << c.name;
        EXPECT_EQ(host.scores[0].cash, 500 + c.won_after_time_ran_out) << c.name;
    }
}

TEST_F(GameplayControllerTest, SavingARunningOrBankruptTimedGameEntersNoScore)
{
    start(2);
    game().cash = 300;
    // Saving a running timed game enters nothing.
    controller.save_mode();
    game().bankrupt = true;
    game().cash = 0;
    // Bankruptcy ends the game without time_over, and a bankrupt end enters no score.
    EXPECT_TRUE(controller.check_end());
    EXPECT_FALSE(controller.time_over());
    controller.save_mode();
    EXPECT_TRUE(host.scores.empty());
}

TEST_F(GameplayControllerTest, TheNextGameOfAModeEntersItsOwnScore)
{
    start(1);
    game().game_time = 0.0f;
    controller.check_end();
    controller.save_mode();
    // Loading the mode after its finished game was saved starts a new game, and that game's end
    // enters its own score with cash 900.
    controller.load_mode(1, false);
    game().cash = 900;
    game().game_time = 0.0f;
    controller.check_end();
    controller.save_mode();
    ASSERT_EQ(host.scores.size(), 2u);
    EXPECT_EQ(host.scores[1].cash, 900);
}

TEST_F(GameplayControllerTest, ATimedGameSendsItsScoreWithTheSaltItKeptFromItsStart)
{
    // A timed game gets a non-zero salt when it starts, and save_mode keeps it in the stored copy.
    start(1);
    const uint32_t salt = game().score_salt;
    EXPECT_NE(salt, 0u);
    controller.save_mode();
    EXPECT_EQ(controller.stored(1)->score_salt, salt) << "kept with the stored game";
    // The same game played again from its stored copy (a kill before its end was saved).
    for (int run = 0; run < 2; ++run) {
        // Replaying from the stored copy brings back the same salt, so a resent score carries the
        // salt the service has already seen.
        controller.load_mode(1, false);
        EXPECT_EQ(game().score_salt, salt);
        game().game_time = 0.0f;
        controller.check_end();
        controller.clamp_and_submit();
        ASSERT_EQ(host.scores.size(), static_cast<size_t>(run + 1));
        EXPECT_EQ(host.scores[run].salt, salt) << "a resend is the package the service has seen";
    }
    // Saving the finished game and loading the mode again starts a new game with a salt of its
    // own.
    controller.save_mode();
    controller.load_mode(1, false);
    EXPECT_NE(game().score_salt, 0u);
    EXPECT_NE(game().score_salt, salt) << "the next game has a salt of its own";

    // An older stored game without a salt gets one when it is loaded.
    controller.stored(2)->game_finished = false;
    // A running stored game with salt 0 is given a fresh non-zero salt when it is loaded.
    controller.stored(2)->score_salt = 0;
    controller.load_mode(2, false);
    EXPECT_NE(game().score_salt, 0u);

    host.scores.clear();
    start(0);
    // Open-mode scores are submitted with salt 0.
    controller.add_cash(5);
    ASSERT_EQ(host.scores.size(), 1u);
    EXPECT_EQ(host.scores[0].salt, 0u) << "the casino's scores each go with a fresh salt";
}

TEST_F(GameplayControllerTest, TickRunsTheClocksOfTheMode)
{
    // Timed modes count game_time down and stop at zero; a pausing sub-screen stops the clock in
    // timed modes but not in the open mode, which counts up; a hint stops game_time and total play
    // time but not current_play_time.
    const struct Case {
        const char* name;
        int32_t mode;
        bool paused_by_sub_screen;
        bool hint;
        float game_time;
        float game_time_after;
        float total_after;
        float play_time_after;
    } cases[] = {
        {"timed counts down", 1, false, false, 600, 599, 1, 1},
        {"timed stops at zero", 2, false, false, 0.5f, 0, 1, 1},
        {"a pausing sub-screen stops a 10-minute game", 1, true, false, 600, 600, 1, 1},
        {"a pausing sub-screen stops a 24-hour game", 3, true, false, 600, 600, 1, 1},
        {"open mode counts up while paused", 0, true, false, 10, 11, 1, 1},
        {"a hint stops all but the play time", 1, false, true, 600, 600, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case uses its own controller with only the screens set, so no services are
        // involved.
        GameplayController ticking;
        ticking.set_screens(&host);
        host.clock_paused = c.paused_by_sub_screen;
        host.hint_showing = c.hint;
        ticking.game().mode = c.mode;
        // The game must be running, because a finished game does not tick.
        ticking.game().game_finished = false;
        ticking.game().game_time = c.game_time;
        ticking.tick(1.0f);
        EXPECT_FLOAT_EQ(ticking.game().game_time, c.game_time_after) << c.name;
        EXPECT_FLOAT_EQ(ticking.total_play_time(), c.total_after) << c.name;
        EXPECT_FLOAT_EQ(ticking.game().current_play_time, c.play_time_after) << c.name;
    }
}

TEST_F(GameplayControllerTest, TickDoesNothingInAFinishedGame)
{
    game().mode = 1;
    game().game_finished = true;
    game().game_time = 600;
    JX::seed(11);
    controller.tick(1.0f);
    // A finished game moves none of the clocks: game time, current play time and total play time
    // all stay as they were.
    EXPECT_EQ(game().game_time, 600);
    EXPECT_EQ(game().current_play_time, 0);
    EXPECT_EQ(controller.total_play_time(), 0);
    JX::seed(11);
    const uint32_t first = JX::random_u32();
    JX::seed(11);
    EXPECT_EQ(JX::random_u32(), first) << "no number was thrown away";
}

TEST_F(GameplayControllerTest, TickThrowsARandomNumberAwayEveryLuckPeriod)
{
    JX::seed(7);
    uint32_t sequence[3];
    for (uint32_t& value : sequence)
        value = JX::random_u32();

    // The live game is started before reseeding, so any numbers start() draws do not shift the
    // sequence.
    start(0);
    JX::seed(7);
    controller.tick(0.1f); // the timer starts empty: one number now
    controller.tick(0.4f); // 0.086 s left
    // Exactly one number was thrown away over both ticks, so the next output is the second of the
    // sequence.
    EXPECT_EQ(JX::random_u32(), sequence[1]);
    JX::seed(7);
    // 0.1 s is more than the 0.086 s left, so the timer runs out and one more number is thrown
    // away.
    controller.tick(0.1f); // the period is over: one more
    EXPECT_EQ(JX::random_u32(), sequence[1]);
}

TEST_F(GameplayControllerTest, CheckEndReportsBankruptcyAndTimeOver)
{
    // check_end returns true only for bankruptcy while time remains; a clock at zero in a timed
    // mode finishes the game and returns false, even if bankrupt too. In mode 0 a game_time of 0
    // is not an end.
    const struct Case {
        const char* name;
        int32_t mode;
        float game_time;
        bool bankrupt;
        bool result;
        bool finished;
    } cases[] = {
        {"time over", 1, 0, false, false, true},
        {"time over wins over bankrupt", 2, 0, true, false, true},
        {"bankrupt with time left", 3, 30, true, true, true},
        {"bankrupt in the open mode", 0, 0, true, true, true},
        {"still playing", 0, 0, false, false, false},
        {"timed and still playing", 1, 0.01f, false, false, false},
    };
    for (const Case& c : cases) {
        game().mode = c.mode;
        game().game_time = c.game_time;
        game().bankrupt = c.bankrupt;
        game().game_finished = false;
        EXPECT_EQ(controller.check_end(), c.result) << c.name;
        EXPECT_EQ(game().game_finished, c.finished) << c.name;
    }
}

TEST_F(GameplayControllerTest, CheckLevelUpClimbsEveryThresholdReached)
{
    // Cash reaching a threshold raises the level to the highest threshold met: 300 gives level 1
    // and 20,000 gives level 20 at once, unlocking 28, 29 and 30 and raising the limit to 10,000.
    // From level 9, 5400 gives 10.
    const struct Case {
        const char* name;
        uint32_t level_before;
        int64_t cash;
        bool leveled;
        uint32_t level_after;
        std::set<uint32_t> earned;
        int64_t limit;
    } cases[] = {
        {"fresh game", 0, 100, false, 0, {}, 1000},
        {"just below level 1", 0, 299, false, 0, {}, 1000},
        {"level 1", 0, 300, true, 1, {}, 1000},
        {"to level 20 at once", 0, 20'000, true, 20, {28, 29, 30}, 10'000},
        {"from 9 to 10", 9, 5400, true, 10, {28}, 2000},
    };
    for (const Case& c : cases) {
        // Each case has its own records and controller, so earned achievements and levels do not
        // carry over between cases.
        test::FakeGameplayHost records;
        GameplayController leveling;
        leveling.set_services(&records);
        leveling.set_experience(c.level_before);
        leveling.game().cash = c.cash;
        EXPECT_EQ(leveling.check_level_up(), c.leveled) << c.name;
        EXPECT_EQ(leveling.experience(), c.level_after) << c.name;
        // The level-up notice is true once after a rise and false on the next read.
        EXPECT_EQ(leveling.take_level_up_notice(), c.leveled) << c.name;
        EXPECT_FALSE(leveling.take_level_up_notice()) << c.name;
        EXPECT_EQ(records.earned, c.earned) << c.name;
        EXPECT_EQ(leveling.bet_limit(), c.limit) << c.name;
    }
}

TEST_F(GameplayControllerTest, TheLastLevelGrantsMissingLevelAchievements)
{
    controller.set_experience(max_level);
    game().cash = 0;
    // At max_level nothing is left to rise to, so the call reports no level-up but unlocks every
    // level achievement not yet earned and sets the top limit.
    EXPECT_FALSE(controller.check_level_up());
    EXPECT_EQ(host.unlocks.size(), level_achievements().size());
    EXPECT_EQ(controller.bet_limit(), top_bet_limit);

    // The fake added those unlocks to its earned set, so a second call finds nothing missing.
    host.unlocks.clear();
    EXPECT_FALSE(controller.check_level_up());
    EXPECT_TRUE(host.unlocks.empty());
}

TEST_F(GameplayControllerTest, LoadingAFinishedModeStartsAFreshGame)
{
    // A constructed controller's stored games are finished, so each load starts a fresh game with
    // that mode's full clock: 0 for the open mode, then 600, 1800 and 86,400 seconds.
    const struct Case {
        int32_t mode;
        float game_time;
    } cases[] = {{0, 0}, {1, 600}, {2, 1800}, {3, 86'400}};
    for (const Case& c : cases) {
        host.statistics.clear();
        // The stored cash is changed first to show the fresh game does not keep it.
        controller.stored(c.mode)->cash = 12'345;
        controller.load_mode(c.mode, false);
        EXPECT_EQ(game().mode, c.mode);
        EXPECT_EQ(game().cash, 100);
        EXPECT_EQ(game().bet, 1);
        EXPECT_FLOAT_EQ(game().frustometer, 0.1f);
        EXPECT_EQ(game().game_time, c.game_time);
        EXPECT_FALSE(game().game_finished);
        EXPECT_EQ(game().start_date, test::fixed_now);
        // A new history, starting from the starting cash (a game lost in one hand still
        // shows its fall on the bankrupt screen's chart).
        ASSERT_EQ(host.statistics.size(), 2u);
        EXPECT_EQ(host.statistics[0].what, "clear");
        EXPECT_EQ(host.statistics[0].mode, c.mode);
        EXPECT_EQ(host.statistics[1].what, "sample");
        EXPECT_EQ(host.statistics[1].mode, c.mode);
        EXPECT_EQ(host.statistics[1].cash, 100);
        EXPECT_EQ(controller.stored(c.mode)->cash, 100) << "the fresh game is stored at once";
    }
}

TEST_F(GameplayControllerTest, LoadingWithKeepShowsAFreshGameButKeepsItFinished)
{
    // Loading with keep shows fresh values but leaves both the live game and its stored copy
    // finished, with no start date because no hand began.
    controller.load_mode(2, true);
    EXPECT_TRUE(game().game_finished);
    EXPECT_EQ(game().cash, 100);
    EXPECT_EQ(game().game_time, 1800);
    EXPECT_EQ(game().start_date, 0) << "no hand was started";
    EXPECT_TRUE(controller.stored(2)->game_finished);

    // A later load without keep starts the game.
    controller.load_mode(2, false);
    EXPECT_FALSE(game().game_finished);
}

TEST_F(GameplayControllerTest, ARunningGameIsContinuedWhereItWasLeft)
{
    start(1);
    game().cash = 4321;
    game().game_time = 77;
    game().bankrupt = true;
    // Saving stores the running game, so reloading mode 1 continues it with its cash and clock.
    controller.save_mode();
    start(0);
    controller.load_mode(1, false);
    EXPECT_EQ(game().cash, 4321);
    EXPECT_EQ(game().game_time, 77);
    // The bankrupt flag is not brought back with the stored game.
    EXPECT_FALSE(game().bankrupt);
    EXPECT_TRUE(host.statistics.empty()) << "the history is kept";
}

TEST_F(GameplayControllerTest, ForcedRestartReplacesARunningGame)
{
    start(0);
    game().cash = 9999;
    game().poker_hands_count = 12;
    game().frustometer = 0.8f;
    // The first argument forces a restart even though the game has not finished, replacing cash,
    // hand count and frustometer and storing the fresh game.
    controller.restart_if_finished(true, false);
    EXPECT_EQ(game().cash, 100);
    EXPECT_EQ(game().poker_hands_count, 0u);
    EXPECT_FLOAT_EQ(game().frustometer, 0.1f);
    EXPECT_EQ(controller.stored(0)->cash, 100);
}

TEST_F(GameplayControllerTest, OnlyTheFourModesLoad)
{
    start(0);
    game().cash = 555;
    // Only modes 0 to 3 have stored games; other numbers return nullptr from stored and leave the
    // live game as it was.
    controller.load_mode(no_mode, false);
    controller.load_mode(-1, false);
    EXPECT_EQ(game().cash, 555);
    EXPECT_EQ(controller.stored(no_mode), nullptr);
    EXPECT_EQ(controller.stored(-1), nullptr);
}

TEST_F(GameplayControllerTest, MoneyTextsShowCashBetAndWin)
{
    start(0);
    game().cash = 1234;
    game().bet = 34;
    controller.multiply(2);
    EXPECT_STREQ(controller.cash_text().c_str(), " 1.234 $");
    EXPECT_STREQ(controller.bet_text().c_str(), " 34 $");
    // Money texts start with a blank, group thousands with dots and end in " $": cash minus bet is
    // 1234 − 34 = 1200, and the win is 34 × 2 = 68.
    EXPECT_STREQ(controller.cash_minus_bet_text().c_str(), " 1.200 $");
    EXPECT_STREQ(controller.win_text().c_str(), " 68 $");
    EXPECT_STREQ(controller.format_money(-5).c_str(), " -5 $");
}

TEST_F(GameplayControllerTest, TimeTextShowsWholeSeconds)
{
    // Seconds are cut to whole numbers, hours do not wrap at 24, negative times show as zero, and
    // times are capped at 2e9 seconds: 555,555 h + 33 min + 20 s = 2,000,000,000 s, so 1e30 shows
    // the same text.
    const struct Case {
        float game_time;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {59.99f, "00:00:59"},
        {600, "00:10:00"},
        {3661.9f, "01:01:01"},
        {86'400, "24:00:00"},
        {-3, "00:00:00"},
        {2e9f, "555555:33:20"},
        {1e30f, "555555:33:20"},
    };
    for (const Case& c : cases) {
        game().game_time = c.game_time;
        EXPECT_STREQ(controller.time_text().c_str(), c.text) << "game time " << c.game_time;
    }
}

TEST_F(GameplayControllerTest, TimeTextNamesWhenItsSecondTurns)
{
    // The open mode counts up, so from 10.25 the shown second turns in 0.75 and from 0 in a full
    // second; a timed mode counts down, so 10.25 turns in 0.25 and 0 gives 0; no_mode gives 0.
    const struct Case {
        int32_t mode;
        float game_time;
        float change_in;
    } cases[] = {
        {open_mode, 10.25f, 0.75f},
        {open_mode, 0.0f, 1.0f},
        {1, 10.25f, 0.25f},
        {1, 0.0f, 0.0f},
        {no_mode, 10.25f, 0.0f},
    };
    for (const Case& c : cases) {
        game().mode = c.mode;
        game().game_time = c.game_time;
        EXPECT_NEAR(controller.time_text_change_in(), c.change_in, 1e-4f) << c.mode << " " << c.game_time;
    }
}

TEST_F(GameplayControllerTest, DateTextShowsLocalTime)
{
    // The zone is fixed to UTC so the printed local times do not depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    using Use = GameplayController::DateUse;
    // A start date of 0 shows " -" unless now is requested; 365 × 86,400 + 3600 + 120 seconds
    // prints its hour and minute as 01:02. Score texts put two blanks after the comma and shown
    // texts one.
    const struct Case {
        bool now;
        int32_t start_date;
        Use use;
        const char* text;
    } cases[] = {
        {true, 0, Use::score, "2023-11-14,  22:13"},
        {false, 0, Use::score, " -"},
        {false, 365 * 86'400 + 3600 + 120, Use::score, "1971-01-01,  01:02"},
        // The player reads the date with one blank after the comma.
        {true, 0, Use::shown, "2023-11-14, 22:13"},
        {false, 0, Use::shown, " -"},
        {false, 365 * 86'400 + 3600 + 120, Use::shown, "1971-01-01, 01:02"},
    };
    for (const Case& c : cases) {
        game().start_date = c.start_date;
        EXPECT_STREQ(controller.date_text(c.now, c.use).c_str(), c.text) << "start " << c.start_date;
    }
}

TEST_F(GameplayControllerTest, BetLimitTextUsesTheLanguageTexts)
{
    const struct Case {
        const char* name;
        const char* format;
        int64_t limit;
        const char* text;
    } cases[] = {
        {"format with the limit", "Bet limit:%s", 1000, "Bet limit: 1.000 $"},
        {"other conversions stay text", "%d%% up to%s %s", 5000, "%d% up to 5.000 $ %s"},
        {"the top limit has its own text", "Bet limit:%s", top_bet_limit, "No limit"},
    };
    // The top limit is shown with the text under the key aid_exp_99 instead of the format.
    host.texts["aid_exp_99"] = "No limit";
    for (const Case& c : cases) {
        // Only the first %s is filled with the formatted limit; %% becomes % and other
        // conversions, a second %s included, stay as text.
        host.texts["info_bet_limit"] = c.format;
        grant_bet_limit(c.limit);
        EXPECT_STREQ(controller.bet_limit_text().c_str(), c.text) << c.name;
    }
}

TEST_F(GameplayControllerTest, NoticesAreClearedByReading)
{
    // take_frustration_notice returns the flag and clears it, so a second read is false.
    game().frustration_notice = true;
    EXPECT_TRUE(controller.take_frustration_notice());
    EXPECT_FALSE(controller.take_frustration_notice());
}

TEST_F(GameplayControllerTest, AchievementRewardFollowsTheCash)
{
    // With no cash the reward is 0, and 5000 cash gives 250.
    game().cash = 0;
    EXPECT_EQ(controller.achievement_reward(), 0);
    game().cash = 5000;
    EXPECT_EQ(controller.achievement_reward(), 250);
}

} // namespace
} // namespace Tolvik
