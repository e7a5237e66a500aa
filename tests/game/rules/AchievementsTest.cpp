/*
 * Checks the achievement table and the rules that decide each achievement. The first test
 * registers every row into a Leaderboards store built with a null argument, then compares five
 * sample rows and the answer for a number past the table. The fixture asks
 * AchievementHandler::condition about a bare achievement that carries only its number, after
 * starting a mode and changing the game through the controller. The last two tests install the
 * handler into a store, so that CheckAchievements runs the conditions and unlocks the rows itself.
 */
#include "GameplayTestSupport.h"

#include "game/rules/AchievementHandler.h"
#include "game/rules/AchievementTable.h"
#include "online/Leaderboards.h"

#include <gtest/gtest.h>

#include <string>

namespace Tolvik {
namespace {

TEST(AchievementTable, RegistersAllRowsWithTheirTextKeys)
{
    JX::Leaderboards store(nullptr);
    register_achievements(store);
    // The count must equal achievement_count, so a row that is missing or registered twice fails
    // here, before the per-row checks.
    ASSERT_EQ(store.achievementCount(), achievement_count);
    struct Case {
        uint32_t number;
        const char* title;
        const char* description;
        const char* identifier;
    } cases[] = {
        {0, "aid_vulture", "aid_vulture_desc", "AID_VULTURE"},
        {11, "aid_straight", "aid_straight_desc", "AID_STRAIGHT"},
        {17, "aid_play_45_min_dorur_evarar", "aid_play_45_min_dorur_evarar_desc", "AID_PLAY45MINRC"},
        {27, "aid_streetshuffle", "aid_streetshuffle_desc", "AID_STREETSHUFFLE"},
        {35, "aid_exp_99", "aid_exp_99_desc", "AID_EXP99"},
    };
    for (const Case& c : cases) {
        const JX::Leaderboard_Achievement* achievement = store.FindAchievement(c.number);
        ASSERT_NE(achievement, nullptr) << c.number;
        // The lookup by number and the index lookup must give the same pointer, so each row sits
        // at the index equal to its number.
        EXPECT_EQ(achievement, store.achievementAt(c.number)) << "registered in number order";
        EXPECT_STREQ(achievement->nameKey.c_str(), c.title);
        EXPECT_STREQ(achievement->descriptionKey.c_str(), c.description);
        EXPECT_STREQ(achievement->platformId.c_str(), c.identifier);
        EXPECT_FALSE(achievement->unlocked);
    }
    // One past the last number has no row and an empty title key, which is what callers get for
    // any number out of range.
    EXPECT_EQ(achievement_row(achievement_count), nullptr);
    EXPECT_TRUE(achievement_title_key(achievement_count).empty());
}

class AchievementConditions : public test::GameplayFixture {
protected:
    // Only id is set on the achievement, so condition can depend on nothing but the number and the
    // controller's game; no store is needed.
    bool earned(uint32_t number)
    {
        JX::Leaderboard_Achievement achievement;
        achievement.id = number;
        return handler.condition(&achievement);
    }

    // Built on the fixture's controller, so whatever the cases change through controller or game()
    // is what condition reads.
    AchievementHandler handler {controller};
};

TEST_F(AchievementConditions, FollowTheGameBeingPlayed)
{
    struct Case {
        const char* name;
        int32_t mode;
        void (*set_up)(GameplayController&);
        uint32_t achievement;
        bool expected;
    } cases[] = {
        {"bankrupt earns vulture", 0, [](GameplayController& c) { c.game().bankrupt = true; }, aid_vulture,
            true},
        {"no vulture while solvent", 0, [](GameplayController&) {}, aid_vulture, false},
        {"five hands", 0, [](GameplayController& c) { c.game().poker_hands_count = 5; },
            aid_play_5_poker_hands, true},
        {"four hands are not enough", 0, [](GameplayController& c) { c.game().poker_hands_count = 4; },
            aid_play_5_poker_hands, false},
        {"30 minutes gone bankrupt", 2, [](GameplayController& c) { c.game().bankrupt = true; },
            aid_play_30_min_challenge, true},
        {"30 minutes still running", 2, [](GameplayController&) {}, aid_play_30_min_challenge, false},
        {"10 minutes finished", 1, [](GameplayController& c) { c.game().game_finished = true; },
            aid_play_10_min_challenge, true},
        {"10 minutes: other mode", 2, [](GameplayController& c) { c.game().game_finished = true; },
            aid_play_10_min_challenge, false},
        {"45 minutes in the open mode", 0, [](GameplayController& c) { c.game().game_time = 2700; },
            aid_play_45_min, true},
        {"44 minutes", 0, [](GameplayController& c) { c.game().game_time = 2699; }, aid_play_45_min, false},
        {"45 minutes left in a challenge", 3, [](GameplayController& c) { c.game().game_time = 2700; },
            aid_play_45_min, false},
        {"four hours in total", 1, [](GameplayController& c) { c.set_total_play_time(14400); },
            aid_play_4_hours_in_total, true},
        {"15000 in the 10 minutes", 1, [](GameplayController& c) { c.game().cash = 15000; },
            aid_make_15000_at_10_min_challenge, true},
        {"15000 elsewhere", 0, [](GameplayController& c) { c.game().cash = 15000; },
            aid_make_15000_at_10_min_challenge, false},
        {"20000 in the open mode", 0, [](GameplayController& c) { c.game().cash = 20000; }, aid_make_20000,
            true},
        {"20000 in a challenge", 3, [](GameplayController& c) { c.game().cash = 20000; }, aid_make_20000,
            false},
        {"100000 anywhere", 3, [](GameplayController& c) { c.game().cash = 100000; }, aid_make_100000, true},
        {"249999", 0, [](GameplayController& c) { c.game().cash = 249999; }, aid_make_250000, false},
        {"a million", 2, [](GameplayController& c) { c.game().cash = 1000000; }, aid_make_1000000, true},
        {"event achievements never pass", 0, [](GameplayController& c) { c.game().cash = 1000000; },
            aid_one_pair, false},
        {"unknown number", 0, [](GameplayController&) {}, 99, false},
    };
    for (const Case& c : cases) {
        // Each case starts its mode first, so changes from the case before, such as bankrupt or
        // cash, do not carry over. Worked thresholds: 45 minutes is 45 × 60 = 2700 seconds, so
        // 2699 fails; four hours is 14400 seconds.
        start(c.mode);
        c.set_up(controller);
        EXPECT_EQ(earned(c.achievement), c.expected) << c.name;
    }
}

TEST_F(AchievementConditions, AChallengeWhoseTimeRanOutIsEarnedByTheTestThatEndsIt)
{
    // Mode 1 goes with the 10-minute challenge and mode 2 with the 30-minute one, and game_time 0
    // means the time has run out.
    for (const int32_t mode : {1, 2}) {
        start(mode);
        game().game_time = 0;
        const uint32_t achievement = mode == 1 ? aid_play_10_min_challenge : aid_play_30_min_challenge;
        EXPECT_TRUE(earned(achievement)) << mode;
        // The condition has a side effect: answering true for a run-out challenge also marks the
        // game finished.
        EXPECT_TRUE(game().game_finished);
    }
}

// With "vulture" earned before, the challenge's own test is the first to see the time run out.
TEST_F(AchievementConditions, AChallengeEndingByTimeIsEarnedWhenVultureWasEarnedBefore)
{
    JX::Leaderboards store(nullptr);
    handler.install(store);
    store.UnlockAchievement(aid_vulture);
    start(1);
    game().game_time = 0;
    // The 10-minute challenge unlocks in the same pass in which its own condition ends the game.
    store.CheckAchievements();
    EXPECT_TRUE(store.FindAchievement(aid_play_10_min_challenge)->unlocked);
}

TEST_F(AchievementConditions, InstalledIntoTheStore)
{
    JX::Leaderboards store(nullptr);
    handler.install(store);
    start(0);
    // 300000 passes the 100000 and 250000 thresholds but not 1000000. aid_one_pair must stay
    // locked, because event achievements are never granted by a condition.
    game().cash = 300000;
    store.CheckAchievements();
    for (uint32_t number : {aid_make_100000, aid_make_250000})
        EXPECT_TRUE(store.FindAchievement(number)->unlocked) << number;
    EXPECT_FALSE(store.FindAchievement(aid_make_1000000)->unlocked);
    EXPECT_FALSE(store.FindAchievement(aid_one_pair)->unlocked);
}

} // namespace
} // namespace Tolvik
