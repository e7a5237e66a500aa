/*
 * Registers the game's score tables in a leaderboard store and checks that there are four, one per
 * game mode looked up by mode number, each with the same local and online id and ten named local
 * default entries.
 */
#include "game/rules/ScoreTables.h"
#include "game/rules/GameModes.h"
#include "online/Leaderboards.h"

#include <gtest/gtest.h>

namespace Tolvik {
namespace {

TEST(ScoreTables, FourModeTablesWithTenDefaults)
{
    JX::Leaderboards store(nullptr);
    add_score_tables(store);
    ASSERT_EQ(store.tableCount(), 4u);
    const char* ids[] = {"DORUREVARAR", "CHALLENGE10", "CHALLENGE30", "CHALLENGEWEEKLY"};
    for (int32_t mode = 0; mode < mode_count; ++mode) {
        const JX::Leaderboard_Table* table = store.FindTable(mode);
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(table->name().c_str(), ids[mode]);
        EXPECT_STREQ(table->onlineName().c_str(), ids[mode]);
        ASSERT_EQ(table->localEntries().count(), 10u);
        for (unsigned rank = 1; rank <= 10; ++rank) {
            // Defaults fall by 100 a rank: rank 1 scores 1000 and rank 10 scores 100.
            EXPECT_EQ(table->localAt(rank)->score.asS64(), 1100 - 100 * static_cast<int64_t>(rank));
            EXPECT_FALSE(table->localAt(rank)->name.empty());
        }
    }
}

} // namespace
} // namespace Tolvik
