/*
 * Checks GameRecords, which passes scores, achievements and statistics from the gameplay
 * controller on to a Leaderboards store and an AllStatistics file. The fixture gives each test its
 * own slot folders, a store with the score tables added and a statistics file in the player-data
 * folder.
 */
#include "support/SlotFolders.h"

#include "appcore/Locale.h"
#include "game/rules/AllStatistics.h"
#include "game/rules/GameRecords.h"
#include "game/rules/ScoreTables.h"
#include "online/Leaderboards.h"

#include <gtest/gtest.h>

namespace Tolvik {
namespace {

class GameRecordsTest : public testing::Test {
protected:
    // The score tables must exist before any submit, or FindTable has no table to enter the score
    // in.
    GameRecordsTest() { add_score_tables(store); }

    SlotFolders folders;
    JX::Leaderboards store {nullptr};
    AllStatistics statistics {(folders.playerData() + AllStatistics::file_name).c_str()};
    JX::Locale locale;
    GameRecords records {store, statistics, locale};
};

TEST_F(GameRecordsTest, SubmitsCashUnderTheText)
{
    records.submit_score(1, 950, "2024-01-02,  10:20", 0);
    // localAt counts from 1: 950 lands second, behind a default entry of 1000.
    const JX::Leaderboard_TableEntry* second = store.FindTable(1)->localAt(2);
    EXPECT_EQ(second->score.asS64(), 950);
    EXPECT_STREQ(second->name.c_str(), "2024-01-02,  10:20");
    records.submit_score(1, 1000, "tie", 0);
    // A tie with an existing score is placed ahead of it.
    EXPECT_STREQ(store.FindTable(1)->localAt(1)->name.c_str(), "tie") << "beats the default entry of 1000";
    EXPECT_TRUE(store.isDirty());
}

TEST_F(GameRecordsTest, AchievementsByNumber)
{
    store.AddAchievement(28, "aid_exp_10", "aid_exp_10_desc", "AID_EXP10");
    EXPECT_FALSE(records.achievement_earned(28));
    records.unlock_achievement(28);
    EXPECT_TRUE(records.achievement_earned(28));
    EXPECT_FALSE(records.achievement_earned(29));
}

TEST_F(GameRecordsTest, SavesStatisticsAndChangedTables)
{
    records.sample_statistics(2, 300);
    records.submit_score(0, 5000, "x", 0);
    records.save_records();
    // save_records writes the changed tables and clears the dirty flag.
    EXPECT_FALSE(store.isDirty());
    AllStatistics loaded((folders.playerData() + AllStatistics::file_name).c_str());
    EXPECT_EQ(loaded.record(2)->count(), 1u);

    JX::Leaderboards reloaded(nullptr);
    add_score_tables(reloaded);
    ASSERT_EQ(reloaded.Load(), JX::FileLoad::Loaded);
    EXPECT_EQ(reloaded.FindTable(0)->localAt(1)->score.asS64(), 5000);
    // Loading into a store whose default entries were already added must not add those defaults a
    // second time.
    EXPECT_EQ(reloaded.FindTable(0)->localEntries().count(), 11u) << "defaults not doubled";
}

} // namespace
} // namespace Tolvik
