// The game's leaderboards store with the online score service installed,
// talking to the real tolvik-server on 127.0.0.1 with a temporary SQLite file.
#include "../../appcore/SlotFolders.h"
#include "../../server/ServerProcess.h"

#include "appcore/Locale.h"
#include "appcore/Settings.h"
#include "online/Leaderboards.h"
#include "online/OnlineScoreService.h"
#include "server/ScoreStore.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

using JX::Leaderboard_Score;
using JX::Leaderboard_Table;
using JX::Leaderboard_TableEntry;
using JX::Leaderboards;

namespace {

using Rows = std::vector<std::string>;

constexpr int64_t day = 24 * 3600;
// Characters that must survive the trip to the server and back, short enough
// for the tables' 12-character names.
constexpr const char* annName = "Al & Bo=1+%";
constexpr const char* annMail = "ann+1@example.org";

// One player of the game: a player folder, a store with a cash and a time
// table, and the online service pointed at a host.
struct Player {
    explicit Player(const std::string& host)
        : store(&settings)
        , service(settings, texts)
    {
        settings.set(JX::OnlineScoreService::hostSetting, host.c_str());
        cash = store.AddTable(0, "CASH", "CASH_ONLINE", JX::Leaderboard_ScoreMoney, 12);
        time = store.AddTable(1, "TIME", "TIME_ONLINE", JX::Leaderboard_ScoreTime, 12);
        store.setService(&service);
    }

    void submit(int tableId, int64_t score)
    {
        Leaderboard_TableEntry entry;
        entry.score = Leaderboard_Score::fromS64(score);
        store.SubmitScore(tableId, entry, store.playerName().c_str(), false);
    }

    // The table's online rows in the given time range, fetched afresh.
    Rows online(Leaderboard_Table* table, int range)
    {
        store.SetTimeRange(Leaderboards::TimeRange_Local);
        store.SetTimeRange(range);
        Rows rows;
        for (unsigned rank = 1; const Leaderboard_TableEntry* entry = store.EntryAt(table, rank, false);
             ++rank)
            rows.push_back(std::string(entry->name.c_str()) + "=" + std::to_string(entry->score.asS64()));
        return rows;
    }

    SlotFolders folders;
    JX::Settings settings;
    JX::Locale texts;
    Leaderboards store;
    JX::OnlineScoreService service;
    Leaderboard_Table* cash;
    Leaderboard_Table* time;
};

class OnlineEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        seedOldScores();
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string> {"--database", database_, "--rate-limit", "100000"});
        ASSERT_GT(server_->port(), 0) << server_->firstLine();
    }

    // A player who scored 30 and 3 days ago, written before the server starts,
    // so that the three time ranges differ.
    void seedOldScores()
    {
        std::string message;
        const auto store = JX::openScoreStore(database_, message);
        ASSERT_TRUE(store) << message;
        const int64_t now = std::time(nullptr);
        ASSERT_TRUE(store->registerPlayer("old@example.org", "Old Timer", now - 40 * day));
        ASSERT_EQ(store->addScore("CASH_ONLINE", 5000, "old@example.org", now - 30 * day),
            JX::ScoreStore::AddResult::Added);
        ASSERT_EQ(store->addScore("CASH_ONLINE", 3000, "old@example.org", now - 3 * day),
            JX::ScoreStore::AddResult::Added);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(server_->port()); }

    TempFolder folder_;
    std::string database_ = folder_ / "scores.sqlite";
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(OnlineEndToEnd, PlayersRegisterSubmitAndSeeTheServersRanking)
{
    const std::string ann = std::string(annName) + "=";
    Player first(host());
    ASSERT_TRUE(first.store.Register(annName, annMail));
    EXPECT_STREQ(first.store.playerName().c_str(), annName);
    EXPECT_STREQ(first.store.playerMail().c_str(), annMail);
    first.submit(0, 700);
    first.submit(0, 1500);
    first.submit(1, 90);
    first.submit(1, 120);

    const struct Case {
        int range;
        Rows cash;
    } cases[] = {
        {Leaderboards::TimeRange_AllTime, {"Old Timer=5000", "Old Timer=3000", ann + "1500", ann + "700"}},
        {Leaderboards::TimeRange_Weekly, {"Old Timer=3000", ann + "1500", ann + "700"}},
        {Leaderboards::TimeRange_Daily, {ann + "1500", ann + "700"}},
    };
    Player second(host());
    ASSERT_TRUE(second.store.Register("Bob", "bob@example.org"));
    for (const Case& c : cases) {
        EXPECT_EQ(first.online(first.cash, c.range), c.cash) << "range " << c.range;
        // The game sends times so that the server's higher-first order puts the fastest first.
        EXPECT_EQ(first.online(first.time, c.range), (Rows {ann + "90", ann + "120"})) << "range " << c.range;
        EXPECT_EQ(second.online(second.cash, c.range), c.cash) << "range " << c.range;
    }
}

TEST_F(OnlineEndToEnd, TheSameCommandWithAnotherSaltIsAcceptedTwice)
{
    Player player(host());
    ASSERT_TRUE(player.store.Register("Bob", "bob@example.org"));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(player.service.Query(
            player.store, true, "cmd=add&leaderboard=CASH_ONLINE&score=42&mail=bob%%40example.org"))
            << "send " << i;
    // The game shows equal rows of one name once, so the server's store is asked.
    std::string message;
    const auto store = JX::openScoreStore(database_, message);
    ASSERT_TRUE(store) << message;
    std::vector<JX::ScoreRow> rows;
    ASSERT_TRUE(store->topScores(
        JX::ScoreQuery {
            .board = "CASH_ONLINE", .since = std::time(nullptr) - day, .until = std::time(nullptr) + day},
        rows));
    ASSERT_EQ(rows.size(), 2u);
    for (const JX::ScoreRow& row : rows)
        EXPECT_EQ(row.name + "=" + std::to_string(row.score), "Bob=42");
    EXPECT_EQ(player.online(player.cash, Leaderboards::TimeRange_Daily), (Rows {"Bob=42"}));
}

} // namespace
