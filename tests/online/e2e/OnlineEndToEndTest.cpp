// The game's leaderboards store with the online score service installed,
// talking to the real tolvik-server on 127.0.0.1 with a temporary SQLite file.
#include "support/SlotFolders.h"
#include "support/ServerProcess.h"

#include "appcore/Locale.h"
#include "appcore/Settings.h"
#include "game/rules/GameModes.h"
#include "game/rules/ScoreTables.h"
#include "online/Leaderboards.h"
#include "data/SealKey.h"
#include "online/OnlineQuery.h"
#include "online/OnlineScoreService.h"
#include "server/ScoreStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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
// Characters that must survive the trip to the server and back.
constexpr const char* annName = "Ann & Bo = 1+1 %41";
constexpr const char* annMail = "ann+1@example.org";

// The online names of two game modes' tables.
const char* const firstBoard = Tolvik::game_mode(0)->leaderboard_id;
const char* const secondBoard = Tolvik::game_mode(1)->leaderboard_id;

// One player of the game: a player folder, a store with the game's score
// tables, and the online service pointed at a host.
struct Player {
    explicit Player(const std::string& host)
        : store(&settings)
        , service(settings, texts)
    {
        settings.set(JX::OnlineScoreService::hostSetting, host.c_str());
        Tolvik::add_score_tables(store);
        store.setService(&service);
        firstTable = store.FindTable(0);
        secondTable = store.FindTable(1);
    }

    void submit(int tableId, int64_t score)
    {
        Leaderboard_TableEntry entry;
        entry.score = Leaderboard_Score::fromS64(score);
        store.SubmitScore(tableId, entry, store.playerName().c_str(), false);
        settle();
    }

    // Runs the service's frames until nothing is in flight.
    void settle() { EXPECT_TRUE(service.Settle(store, std::chrono::seconds(60))); }

    bool signIn(const char* name, const char* mail)
    {
        store.Register(name, mail);
        settle();
        return store.IsRegistered();
    }

    // The table's online rows in the given time range, fetched afresh.
    Rows online(Leaderboard_Table* table, int range)
    {
        store.SetTimeRange(Leaderboards::TimeRange_Local);
        store.SetTimeRange(range);
        store.EntryAt(table, 1, false);
        settle();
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
    Leaderboard_Table* firstTable;
    Leaderboard_Table* secondTable;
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
        ASSERT_EQ(store->registerPlayer("old@example.org", "Old Timer", 1, now - 40 * day),
            JX::ScoreStore::RegisterResult::Registered);
        ASSERT_EQ(store->addScore(firstBoard, 5000, "old@example.org", 2, now - 30 * day),
            JX::ScoreStore::AddResult::Added);
        ASSERT_EQ(store->addScore(firstBoard, 3000, "old@example.org", 3, now - 3 * day),
            JX::ScoreStore::AddResult::Added);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(server_->port()); }

    TempFolder folder_;
    std::string database_ = folder_ / "scores.sqlite";
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(OnlineEndToEnd, PlayersRegisterSubmitAndSeeTheServersRanking)
{
    const std::string row = std::string(annName) + "=";
    Player ann(host());
    ASSERT_TRUE(ann.signIn(annName, annMail));
    EXPECT_STREQ(ann.store.playerName().c_str(), annName);
    EXPECT_STREQ(ann.store.playerMail().c_str(), annMail);
    ann.submit(0, 700);
    ann.submit(0, 1500);
    ann.submit(1, 90);
    ann.submit(1, 120);

    // Each player once per board and range, with their best score of the range.
    const struct Case {
        int range;
        Rows firstRows;
    } cases[] = {
        {Leaderboards::TimeRange_AllTime, {"Old Timer=5000", row + "1500"}},
        {Leaderboards::TimeRange_Weekly, {"Old Timer=3000", row + "1500"}},
        {Leaderboards::TimeRange_Daily, {row + "1500"}},
    };
    const Rows secondRows = {row + "120"};
    Player bob(host());
    ASSERT_TRUE(bob.signIn("Bob", "bob@example.org"));
    for (const Case& c : cases) {
        EXPECT_EQ(ann.online(ann.firstTable, c.range), c.firstRows) << "range " << c.range;
        EXPECT_EQ(ann.online(ann.secondTable, c.range), secondRows) << "range " << c.range;
        EXPECT_EQ(bob.online(bob.firstTable, c.range), c.firstRows) << "range " << c.range;
        EXPECT_EQ(bob.online(bob.secondTable, c.range), secondRows) << "range " << c.range;
    }
}

TEST_F(OnlineEndToEnd, TheSameCommandWithAnotherSaltIsAcceptedTwice)
{
    Player player(host());
    ASSERT_TRUE(player.signIn("Bob", "bob@example.org"));
    const std::string command = std::string("cmd=add&leaderboard=") + secondBoard + "&score=42&mail=bob%40example.org";
    for (int i = 0; i < 2; ++i) {
        JX::TString reply;
        EXPECT_TRUE(JX::sendOnlineCommand(host().c_str(), JX::SealKey::defaultQueryKey, command.c_str(), &reply))
            << "send " << i;
    }
    // The boards show a player once, so the server's store counts what it keeps.
    std::string message;
    const auto store = JX::openScoreStore(database_, message);
    ASSERT_TRUE(store) << message;
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store->count(scores, players));
    EXPECT_EQ(scores, 4) << "the old player's two and both of Bob's";
    EXPECT_EQ(player.online(player.secondTable, Leaderboards::TimeRange_Daily), (Rows {"Bob=42"}));
}

} // namespace
