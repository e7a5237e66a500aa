// Both score-store back-ends through the one interface: SQLite in a temporary
// file and PostgreSQL in a cluster the test starts itself.
#include "PostgresCluster.h"

#include "server/ScoreStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>
#include <tuple>

namespace {

constexpr int64_t now = 1'800'000'000;
constexpr int64_t day = 86400;

const PostgresCluster& cluster()
{
    static const PostgresCluster instance;
    return instance;
}

class ScoreStoreTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (std::string(GetParam()) == "postgresql") {
            if (!cluster().running())
                GTEST_SKIP() << "PostgreSQL is not available: " << cluster().problem();
            static int databases = 0;
            database_ = cluster().createDatabase("scores_" + std::to_string(++databases));
        } else {
            database_ = folder_ / "scores.sqlite";
        }
        std::string message;
        store_ = JX::openScoreStore(database_, message);
        ASSERT_TRUE(store_) << message;
        ASSERT_TRUE(store_->registerPlayer("ann@example.org", "Ann", now));
        ASSERT_TRUE(store_->registerPlayer("bob@example.org", "Bob", now));
    }

    void add(uint64_t score, const char* mail, int64_t at, const char* board = "casino")
    {
        ASSERT_EQ(store_->addScore(board, score, mail, at), JX::ScoreStore::AddResult::Added);
    }

    std::vector<std::string> top(int64_t since, int offset = 0, int limit = 25, const char* board = "casino")
    {
        std::vector<JX::ScoreRow> rows;
        EXPECT_TRUE(store_->topScores({board, since, now, offset, limit}, rows));
        std::vector<std::string> out;
        for (const JX::ScoreRow& row : rows)
            out.push_back(row.name + ":" + std::to_string(row.score) + "@" + std::to_string(now - row.date));
        return out;
    }

    TempFolder folder_;
    std::string database_;
    std::unique_ptr<JX::ScoreStore> store_;
};

TEST_P(ScoreStoreTest, RanksByScoreThenDateThenSubmission)
{
    for (const char* name : {"Cat", "Dan", "Eli", "Fay"})
        ASSERT_TRUE(store_->registerPlayer(std::string(name) + "@example.org", name, now));
    add(500, "ann@example.org", now - 50);
    add(500, "bob@example.org", now - 100);
    add(UINT64_MAX, "Cat@example.org", now - 10);
    add(uint64_t{1} << 63, "Dan@example.org", now - 10);
    add(1, "Eli@example.org", now - 10);
    add(500, "Fay@example.org", now - 100);
    add(900, "ann@example.org", now - 1, "other");
    const std::vector<std::string> expected = {"Cat:18446744073709551615@10", "Dan:9223372036854775808@10",
        "Bob:500@100", "Fay:500@100", "Ann:500@50", "Eli:1@10"};
    EXPECT_EQ(top(0), expected);
    EXPECT_EQ(top(0, 2, 2), (std::vector<std::string>{"Bob:500@100", "Fay:500@100"}));
    EXPECT_EQ(top(0, 0, 25, "other"), (std::vector<std::string>{"Ann:900@1"}));
    EXPECT_TRUE(top(0, 0, 25, "none").empty());
}

TEST_P(ScoreStoreTest, TimeRangesKeepOnlyTheirRows)
{
    add(100, "ann@example.org", now - 10 * day);
    add(90, "bob@example.org", now - 6 * day);
    add(80, "ann@example.org", now - day - 60);
    add(70, "bob@example.org", now - day + 60);
    add(60, "ann@example.org", now - 5);
    EXPECT_EQ(top(now - 7 * day), (std::vector<std::string>{"Bob:90@518400", "Ann:80@86460"}));
    EXPECT_EQ(top(now - day), (std::vector<std::string>{"Bob:70@86340", "Ann:60@5"}));
    EXPECT_EQ(top(now - 7 * day, 1, 2), (std::vector<std::string>{"Ann:80@86460"}));
}

TEST_P(ScoreStoreTest, EachPlayerShowsOnceWithTheirBestOfTheRange)
{
    add(100, "ann@example.org", now - 10 * day);
    add(300, "ann@example.org", now - 3 * day);
    add(200, "ann@example.org", now - 7200);
    add(250, "bob@example.org", now - 3600);
    add(250, "bob@example.org", now - 1800); // equal and later: the earlier one stays
    add(50, "bob@example.org", now - 5);
    EXPECT_EQ(top(0), (std::vector<std::string>{"Ann:300@259200", "Bob:250@3600"}));
    EXPECT_EQ(top(now - 7 * day), (std::vector<std::string>{"Ann:300@259200", "Bob:250@3600"}));
    EXPECT_EQ(top(now - day), (std::vector<std::string>{"Bob:250@3600", "Ann:200@7200"}));
    EXPECT_EQ(top(now - day, 1, 1), (std::vector<std::string>{"Ann:200@7200"}));
    // A range that starts inside an hour: the player's best of that hour lies
    // before the start, a better score than their others within it.
    add(400, "ann@example.org", now - day + 600);
    add(350, "ann@example.org", now - day + 2400);
    EXPECT_EQ(top(now - day + 1800), (std::vector<std::string>{"Ann:350@84000", "Bob:250@3600"}));
    EXPECT_EQ(top(0), (std::vector<std::string>{"Ann:400@85800", "Bob:250@3600"}));
}

TEST_P(ScoreStoreTest, RangedFetchesMatchAFullSort)
{
    struct Row {
        uint64_t score;
        int64_t at;
        int order;
        int player;
    };
    constexpr int players = 40;
    for (int player = 0; player < players; ++player)
        ASSERT_TRUE(store_->registerPlayer("p" + std::to_string(player) + "@example.org", "P" + std::to_string(player), now));
    std::mt19937 random(7);
    std::vector<Row> rows;
    for (int i = 0; i < 600; ++i) {
        const Row row{random() % 50 + 1, now - static_cast<int64_t>(random() % (9 * day)), i, static_cast<int>(random() % players)};
        rows.push_back(row);
        add(row.score, ("p" + std::to_string(row.player) + "@example.org").c_str(), row.at);
    }
    std::sort(rows.begin(), rows.end(),
        [](const Row& a, const Row& b) { return std::tie(b.score, a.at, a.order) < std::tie(a.score, b.at, b.order); });
    for (const int64_t since : {int64_t{0}, now - 9 * day, now - 7 * day, now - day - 1234, now - 3600})
        for (const auto& [offset, limit] : {std::pair{0, 25}, std::pair{20, 25}, std::pair{30, 1}}) {
            std::vector<std::string> expected;
            std::vector<bool> shown(players, false);
            int skipped = 0;
            for (const Row& row : rows) {
                if (row.at < since || shown[static_cast<size_t>(row.player)])
                    continue;
                shown[static_cast<size_t>(row.player)] = true;
                if (skipped++ >= offset && static_cast<int>(expected.size()) < limit)
                    expected.push_back("P" + std::to_string(row.player) + ":" + std::to_string(row.score) + "@"
                        + std::to_string(now - row.at));
            }
            EXPECT_EQ(top(since, offset, limit), expected) << "since now-" << now - since << " offset " << offset;
        }
}

TEST_P(ScoreStoreTest, RegisteringAgainRenamesAndUnknownPlayersAreRefused)
{
    add(10, "ann@example.org", now);
    ASSERT_TRUE(store_->registerPlayer("ann@example.org", "Annie", now));
    EXPECT_EQ(top(0), (std::vector<std::string>{"Annie:10@0"}));
    EXPECT_EQ(store_->addScore("casino", 5, "eve@example.org", now), JX::ScoreStore::AddResult::UnknownPlayer);
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store_->count(scores, players));
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(players, 2);
}

TEST_P(ScoreStoreTest, PackagesAreRememberedForAWeekPerMail)
{
    using Result = JX::ScoreStore::PackageResult;
    EXPECT_EQ(store_->notePackage("ann@example.org", 7, true, now), Result::Fresh);
    EXPECT_EQ(store_->notePackage("ann@example.org", 7, true, now + 1), Result::Replayed);
    EXPECT_EQ(store_->notePackage("ann@example.org", 7, false, now + 6 * day), Result::Replayed);
    EXPECT_EQ(store_->notePackage("bob@example.org", 7, true, now), Result::Fresh);
    EXPECT_EQ(store_->notePackage("ann@example.org", 8, true, now), Result::Fresh);
    EXPECT_EQ(store_->notePackage("ann@example.org", 7, true, now + 7 * day + 1), Result::Fresh) << "kept past the week";
    EXPECT_EQ(store_->notePackage("ann@example.org", 7, true, now + 7 * day + 2), Result::Replayed);
    // An add needs a registered player, a registration does not; neither is noted when refused.
    EXPECT_EQ(store_->notePackage("eve@example.org", 9, true, now), Result::UnknownPlayer);
    EXPECT_EQ(store_->notePackage("eve@example.org", 9, false, now), Result::Fresh);
    // A package whose command could not be stored is forgotten, so its resend counts as fresh.
    EXPECT_EQ(store_->notePackage("ann@example.org", 10, true, now + 7 * day + 3), Result::Fresh);
    EXPECT_TRUE(store_->forgetPackage("ann@example.org", 10));
    EXPECT_EQ(store_->notePackage("ann@example.org", 10, true, now + 7 * day + 4), Result::Fresh);
    EXPECT_EQ(store_->notePackage("ann@example.org", 7, true, now + 7 * day + 4), Result::Replayed) << "only that one";
}

TEST_P(ScoreStoreTest, ManyThreadsNotingOnePackageFindItFreshOnce)
{
    std::atomic<int> fresh{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, &fresh] {
            for (uint32_t salt = 0; salt < 20; ++salt)
                fresh += store_->notePackage("bob@example.org", salt, true, now) == JX::ScoreStore::PackageResult::Fresh;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(fresh, 20);
}

TEST_P(ScoreStoreTest, ManyThreadsAddAtOnceAndAReopenedStoreKeepsEverything)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i)
                EXPECT_EQ(store_->addScore("casino", static_cast<uint64_t>(t * 100 + i + 1), "bob@example.org", now),
                    JX::ScoreStore::AddResult::Added);
        });
    for (std::thread& thread : threads)
        thread.join();
    store_.reset();
    std::string message;
    store_ = JX::openScoreStore(database_, message);
    ASSERT_TRUE(store_) << message;
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store_->count(scores, players));
    EXPECT_EQ(scores, 400);
    EXPECT_EQ(top(0, 0, 1), (std::vector<std::string>{"Bob:750@0"}));
}

TEST(PostgresScoreStore, ARestartedDatabaseFailsNoRequest)
{
    if (!cluster().running())
        GTEST_SKIP() << "PostgreSQL is not available: " << cluster().problem();
    std::string message;
    auto store = JX::openScoreStore(cluster().createDatabase("restarted"), message, 4);
    ASSERT_TRUE(store) << message;
    ASSERT_TRUE(store->registerPlayer("ann@example.org", "Ann", now));
    // Four connections open and idle in the pool.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&store] {
            for (int k = 0; k < 20; ++k)
                EXPECT_EQ(store->addScore("casino", 5, "ann@example.org", now), JX::ScoreStore::AddResult::Added);
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(cluster().restart());
    std::vector<JX::ScoreRow> rows;
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(store->topScores({"casino", 0, now, 0, 25}, rows)) << "request " << i;
        EXPECT_EQ(store->addScore("casino", 6, "ann@example.org", now), JX::ScoreStore::AddResult::Added) << "request " << i;
    }
}

TEST(SqliteScoreStore, ALimitedPoolServesManyThreads)
{
    TempFolder folder;
    std::string message;
    auto store = JX::openScoreStore(folder / "scores.sqlite", message, 2);
    ASSERT_TRUE(store) << message;
    ASSERT_TRUE(store->registerPlayer("ann@example.org", "Ann", now));
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&store] {
            std::vector<JX::ScoreRow> rows;
            for (int k = 0; k < 20; ++k) {
                EXPECT_EQ(store->addScore("casino", 5, "ann@example.org", now), JX::ScoreStore::AddResult::Added);
                EXPECT_TRUE(store->topScores({"casino", 0, now, 0, 25}, rows));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store->count(scores, players));
    EXPECT_EQ(scores, 160);
}

TEST(SqliteScoreStore, TheWriteAheadLogStaysBoundedUnderSteadyReaders)
{
    TempFolder folder;
    const std::string database = folder / "scores.sqlite";
    std::string message;
    auto store = JX::openScoreStore(database, message);
    ASSERT_TRUE(store) << message;
    ASSERT_TRUE(store->registerPlayer("ann@example.org", "Ann", now));
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            std::vector<JX::ScoreRow> rows;
            while (!done)
                store->topScores({"casino", 0, now, 0, 25}, rows);
        });
    uintmax_t largest = 0;
    std::error_code ignored;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(store->addScore("casino", static_cast<uint64_t>(i + 1), "ann@example.org", now), JX::ScoreStore::AddResult::Added);
        if (i % 100 == 0)
            largest = std::max(largest, std::filesystem::file_size(database + "-wal", ignored));
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    // The log is emptied at 4000 pages (16 MiB); it never reaches the 64 MiB limit.
    EXPECT_LT(largest, uintmax_t{24} << 20);
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, testing::Values("sqlite", "postgresql"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
