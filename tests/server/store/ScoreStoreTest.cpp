// Both score-store back-ends through the one interface: SQLite in a temporary
// file and PostgreSQL in a cluster the test starts itself.
#include "PostgresCluster.h"

#include "server/PostgresScoreStore.h"
#include "server/ScoreStore.h"
#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace {

using JX::TimeRange;
using AddResult = JX::ScoreStore::AddResult;
using RegisterResult = JX::ScoreStore::RegisterResult;

// A fixed clock in seconds that every write and read in these tests is dated against, so the ages
// in the expected rows come out exact whatever the real time is.
constexpr int64_t now = 1'800'000'000;
// Seconds in a day; a Week range spans 7 of them, so 604800 seconds.
constexpr int64_t day = 86400;

// Every call returns the same cluster, which is started on the first call; a test checks running()
// before it uses the cluster, and skips otherwise.
const PostgresCluster& cluster()
{
    return testCluster();
}

bool isPostgres(const std::string& database)
{
    return database.rfind("postgresql://", 0) == 0;
}

// Runs statements on the database beside the store; false when they failed.
bool runSql(const std::string& database, const std::string& sql)
{
    // Opens its own connection, separate from the store's connections. PQexec on several
    // statements reports the status of the last one. COMMAND_OK covers statements that return no
    // rows and TUPLES_OK covers those that do.
    if (isPostgres(database)) {
        PGconn* connection = PQconnectdb(database.c_str());
        PGresult* result = PQexec(connection, sql.c_str());
        const bool done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        PQfinish(connection);
        return done;
    }
    // sqlite3_exec runs every statement in the text in turn. Because of the &&, a failed open
    // skips the exec, and the handle is closed in either case.
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(database.c_str(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// Statements that make every statement of kind (INSERT, UPDATE) on table fail, as a full disk would.
std::string refusal(const std::string& database, const std::string& kind, const std::string& table)
{
    // PostgreSQL triggers call a function, so the function is made first. CREATE OR REPLACE lets
    // each case make the function again after the one before it dropped only the trigger. Either
    // back-end raises the error before each row, so a statement fails as soon as it touches a row.
    // An UPDATE that matches no row is not refused.
    if (isPostgres(database))
        return "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
               " RAISE EXCEPTION 'refused'; END $$;"
               "CREATE TRIGGER refuse BEFORE " + kind + " ON " + table + " FOR EACH ROW EXECUTE FUNCTION refuse()";
    return "CREATE TRIGGER refuse BEFORE " + kind + " ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
}

// PostgreSQL trigger names belong to their table, so DROP needs ON table. SQLite trigger names are
// unique across the schema and need no table.
std::string endOfRefusal(const std::string& database, const std::string& table)
{
    return isPostgres(database) ? "DROP TRIGGER refuse ON " + table : "DROP TRIGGER refuse";
}

// The plan of the store's board query with these values, one line per step.
std::vector<std::string> boardQueryPlan(const std::string& database, const std::string& board, TimeRange range,
    int limit, int offset, const char* planMode)
{
    // The plan comes from the query text the store exposes, not from the store's own prepared
    // statement. It is prepared here under the name "board" with the four parameters in this
    // order: board, range as an int, limit, offset.
    std::vector<std::string> plan;
    if (isPostgres(database)) {
        PGconn* connection = PQconnectdb(database.c_str());
        // plan_cache_mode chooses whether EXECUTE gets a generic plan or one built for these
        // literal values; the test checks both.
        PQclear(PQexec(connection, (std::string("SET plan_cache_mode = ") + planMode).c_str()));
        PQclear(PQprepare(connection, "board", JX::PostgresScoreStore::boardQuery, 0, nullptr));
        const std::string explain = "EXPLAIN EXECUTE board('" + board + "', " + std::to_string(static_cast<int>(range))
            + ", " + std::to_string(limit) + ", " + std::to_string(offset) + ")";
        PGresult* result = PQexec(connection, explain.c_str());
        // EXPLAIN returns one text column, with one row per line of the plan.
        for (int row = 0; row < PQntuples(result); ++row)
            plan.emplace_back(PQgetvalue(result, row, 0));
        PQclear(result);
        PQfinish(connection);
        return plan;
    }
    // SQLite binds the same four parameters in the same order. Column 3 of EXPLAIN QUERY PLAN is
    // the detail text of each step. If the open or the prepare fails, the plan comes back empty
    // and the test's find calls fail. planMode has no effect here.
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open(database.c_str(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, (std::string("EXPLAIN QUERY PLAN ") + JX::SqliteScoreStore::boardQuery).c_str(), -1,
               &statement, nullptr)
            == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, board.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, static_cast<int>(range));
        sqlite3_bind_int(statement, 3, limit);
        sqlite3_bind_int(statement, 4, offset);
        while (sqlite3_step(statement) == SQLITE_ROW)
            plan.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    }
    // Finalizing a null statement and closing a null handle are both no-ops, so this cleanup runs
    // on every path.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return plan;
}

// Runs once per back-end name given at the bottom. Each test gets a fresh database and an open
// store, with Ann and Bob already registered.
class ScoreStoreTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A GTEST_SKIP in SetUp also skips the test body, so PostgreSQL tests pass over when no
        // cluster could be started.
        if (std::string(GetParam()) == "postgresql") {
            if (!cluster().running())
                GTEST_SKIP() << "PostgreSQL is not available: " << cluster().problem();
            // All tests share one cluster, so a counter that lives for the whole program gives
            // each test its own database: scores_1, scores_2 and so on.
            static int databases = 0;
            database_ = cluster().createDatabase("scores_" + std::to_string(++databases));
        } else {
            // folder_ is built before SetUp runs, so the SQLite file sits inside that test's
            // temporary folder.
            database_ = folder_ / "scores.sqlite";
        }
        std::string message;
        // openScoreStore chooses the back-end from the string alone: a URI for PostgreSQL, a path
        // for SQLite. On failure it fills message.
        store_ = JX::openScoreStore(database_, message);
        ASSERT_TRUE(store_) << message;
        registerPlayer("ann@example.org", "Ann");
        registerPlayer("bob@example.org", "Bob");
    }

    void registerPlayer(const std::string& mail, const std::string& name)
    {
        // Each call takes a new salt, so a fixture package is never treated as a replay.
        // Registering a mail that already exists must still return Registered, because that is how
        // a rename happens.
        ASSERT_EQ(store_->registerPlayer(mail, name, ++salt_, now), RegisterResult::Registered);
    }

    void add(uint64_t score, const std::string& mail, int64_t at, const char* board = "casino")
    {
        // An ASSERT inside a helper returns only from the helper; the test goes on, but the
        // failure is still recorded.
        ASSERT_EQ(store_->addScore(board, score, mail, ++salt_, at), AddResult::Added);
    }

    // The rows of a range read at time at, as "Name:score@age", the age counted from now.
    std::vector<std::string> top(TimeRange range, int offset = 0, int limit = 25, const char* board = "casino",
        int64_t at = now)
    {
        std::vector<JX::ScoreRow> rows;
        // Fields in order: board, range, read time, offset, limit. The age is counted from now,
        // not from at, so a read at a later time shows the same ages. A score dated after now
        // shows a negative age, such as -604801.
        EXPECT_TRUE(store_->topScores({board, range, at, offset, limit}, rows));
        std::vector<std::string> out;
        for (const JX::ScoreRow& row : rows)
            out.push_back(row.name + ":" + std::to_string(row.score) + "@" + std::to_string(now - row.date));
        return out;
    }

    int64_t storedScores()
    {
        // -1 marks a count that the call left unset.
        int64_t scores = -1;
        int64_t players = -1;
        EXPECT_TRUE(store_->count(scores, players));
        return scores;
    }

    TempFolder folder_;
    std::string database_;
    // Reset and opened again in some tests to check what survives a reopen.
    std::unique_ptr<JX::ScoreStore> store_;
    // Salts of the packages the fixture sends, apart from those a test picks.
    uint32_t salt_ = 1000;
};

TEST_P(ScoreStoreTest, RanksByScoreThenDateThenSubmission)
{
    // Four more players, so that ties on score and date can be checked.
    for (const char* name : {"Cat", "Dan", "Eli", "Fay"})
        registerPlayer(std::string(name) + "@example.org", name);
    add(500, "ann@example.org", now - 50);
    add(500, "bob@example.org", now - 100);
    // UINT64_MAX and 2^63 lie above INT64_MAX. They must still rank above 500 on both back-ends,
    // so the stored order has to follow the unsigned value.
    add(UINT64_MAX, "Cat@example.org", now - 10);
    add(uint64_t{1} << 63, "Dan@example.org", now - 10);
    add(1, "Eli@example.org", now - 10);
    add(500, "Fay@example.org", now - 100);
    add(900, "ann@example.org", now - 1, "other");
    // Bob and Fay tie on 500 and on date, and Bob was submitted first, so he comes first. Ann's
    // 500 is dated later, so she comes after them. All ages are at most 100 seconds, so all three
    // ranges give the same list.
    const std::vector<std::string> expected = {"Cat:18446744073709551615@10", "Dan:9223372036854775808@10",
        "Bob:500@100", "Fay:500@100", "Ann:500@50", "Eli:1@10"};
    for (const TimeRange range : {TimeRange::AllTime, TimeRange::Week, TimeRange::Day})
        EXPECT_EQ(top(range), expected) << static_cast<int>(range);
    // Offset 2 and limit 2 take the third and fourth rows of the full list.
    EXPECT_EQ(top(TimeRange::AllTime, 2, 2), (std::vector<std::string>{"Bob:500@100", "Fay:500@100"}));
    EXPECT_EQ(top(TimeRange::Day, 2, 2), (std::vector<std::string>{"Bob:500@100", "Fay:500@100"}));
    // Ann's 900 on "other" shows only on that board and never on "casino". An unknown board gives
    // an empty list rather than a failure.
    EXPECT_EQ(top(TimeRange::AllTime, 0, 25, "other"), (std::vector<std::string>{"Ann:900@1"}));
    EXPECT_TRUE(top(TimeRange::Week, 0, 25, "none").empty());
}

TEST_P(ScoreStoreTest, TimeRangesKeepOnlyTheirRows)
{
    // Ages: 10 days (outside the week), 6 days, a day plus a minute (in the week, outside the
    // day), a day less a minute, and 5 seconds.
    add(100, "ann@example.org", now - 10 * day);
    add(90, "bob@example.org", now - 6 * day);
    add(80, "ann@example.org", now - day - 60);
    add(70, "bob@example.org", now - day + 60);
    add(60, "ann@example.org", now - 5);
    // Week: Ann's 100 is out, so her best is 80 and Bob's is 90. Day: Ann's 80 is out as well,
    // leaving Ann 60 and Bob 70.
    EXPECT_EQ(top(TimeRange::Week), (std::vector<std::string>{"Bob:90@518400", "Ann:80@86460"}));
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Bob:70@86340", "Ann:60@5"}));
    EXPECT_EQ(top(TimeRange::Week, 1, 2), (std::vector<std::string>{"Ann:80@86460"}));
    // A score dated before a range that has moved past it stays out of the range.
    add(500, "bob@example.org", now - day - 1);
    // The 500 is one second older than a day, so Day at now still shows Bob's 70, while Week now
    // shows the 500 as Bob's best.
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Bob:70@86340", "Ann:60@5"}));
    EXPECT_EQ(top(TimeRange::Week, 0, 1), (std::vector<std::string>{"Bob:500@86401"}));
}

TEST_P(ScoreStoreTest, EachPlayerShowsOnceWithTheirBestOfTheRange)
{
    add(100, "ann@example.org", now - 10 * day);
    add(300, "ann@example.org", now - 3 * day);
    add(200, "ann@example.org", now - 7200);
    add(250, "bob@example.org", now - 3600);
    add(250, "bob@example.org", now - 1800); // equal and later: the earlier one stays
    add(50, "bob@example.org", now - 5);
    // Bob's two 250s tie, and the earlier one (age 3600) is the one shown.
    EXPECT_EQ(top(TimeRange::AllTime), (std::vector<std::string>{"Ann:300@259200", "Bob:250@3600"}));
    EXPECT_EQ(top(TimeRange::Week), (std::vector<std::string>{"Ann:300@259200", "Bob:250@3600"}));
    // Ann's 300 is 3 days old, so in Day her best is 200. Bob's 250 is higher, so he ranks first.
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Bob:250@3600", "Ann:200@7200"}));
    EXPECT_EQ(top(TimeRange::Day, 1, 1), (std::vector<std::string>{"Ann:200@7200"}));
    // As the day moves on, a player's best that leaves it gives way to their
    // best of what is left, and a player with nothing left leaves the range.
    add(400, "ann@example.org", now - day + 600);
    add(350, "ann@example.org", now - day + 2400);
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Ann:400@85800", "Bob:250@3600"}));
    // Read at now+1800, the 400 is a day and 1200 seconds old and has left; the 350, a day less
    // 600 seconds old, takes its place.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + 1800),
        (std::vector<std::string>{"Ann:350@84000", "Bob:250@3600"}));
    // At now+2401 the 350 is one second past a day, so Ann falls back to her 200.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + 2401),
        (std::vector<std::string>{"Bob:250@3600", "Ann:200@7200"}));
    // At now+day-7199 Ann's 200 is a day plus one second old. She has nothing left in the day and
    // drops out.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + day - 7199), (std::vector<std::string>{"Bob:250@3600"}));
    // Bob's earlier 250 leaves one second past its day, and his later 250 takes its place.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + day - 3599), (std::vector<std::string>{"Bob:250@1800"}));
    // Bob's 50, dated now-5, is exactly a day old here and is still in. A score exactly the
    // range's length old counts as inside it.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + day - 5), (std::vector<std::string>{"Bob:50@5"}));
    // One second later the 50 has left as well, and the day is empty.
    EXPECT_TRUE(top(TimeRange::Day, 0, 25, "casino", now + day - 4).empty());
    EXPECT_EQ(top(TimeRange::AllTime), (std::vector<std::string>{"Ann:400@85800", "Bob:250@3600"}));
}

// A stored score as the tests of ranges see it; order is its place in submission.
struct StoredScore {
    // Kept as the unsigned value the store is given.
    uint64_t score;
    int64_t at;
    // Index in submission order. It breaks ties after date, and one test also uses it as the salt.
    int order;
    int player;
};

std::string mailOf(int player)
{
    return "p" + std::to_string(player) + "@example.org";
}

// The rows of a range read at time at, worked out from every stored score by a full sort.
std::vector<std::string> expectedTop(std::vector<StoredScore> rows, TimeRange range, int64_t at, int offset, int limit)
{
    // The comparison puts a before b when a has the higher score, or the same score and an earlier
    // date, or both the same and an earlier submission. This is the order the store is expected to
    // rank by.
    std::sort(rows.begin(), rows.end(), [](const StoredScore& a, const StoredScore& b) {
        return std::tie(b.score, a.at, a.order) < std::tie(a.score, b.at, b.order);
    });
    // A zero here is taken as no lower bound, as for AllTime.
    const int64_t seconds = JX::rangeSeconds(range);
    std::vector<std::string> expected;
    std::set<int> shown;
    int skipped = 0;
    for (const StoredScore& row : rows) {
        // A row outside the range is skipped before its player is marked as shown. A player's old
        // best that has left the range therefore does not hide their best within it. The first row
        // kept per player is their best, because of the sort.
        if ((seconds && row.at < at - seconds) || !shown.insert(row.player).second)
            continue;
        // skipped counts every in-range player's best, including those past the offset. Rows are
        // kept only once offset of them have gone by, and only until limit rows are kept.
        if (skipped++ >= offset && static_cast<int>(expected.size()) < limit)
            expected.push_back(
                "P" + std::to_string(row.player) + ":" + std::to_string(row.score) + "@" + std::to_string(now - row.at));
    }
    return expected;
}

TEST_P(ScoreStoreTest, RangedFetchesMatchAFullSortAsTheRangesMove)
{
    constexpr int players = 40;
    for (int player = 0; player < players; ++player)
        registerPlayer(mailOf(player), "P" + std::to_string(player));
    // A fixed seed makes every run store and check the same scores.
    std::mt19937 random(7);
    std::vector<StoredScore> rows;
    // Half the scores, then reads at now, then the other half (some dated
    // before the ranges read), then reads as the ranges move on.
    const struct Phase {
        int scores;
        std::vector<int64_t> readAt;
    } phases[] = {{300, {now}}, {300, {now, now + 5 * 3600, now + 2 * day, now + 6 * day + 1234}}};
    for (const Phase& phase : phases) {
        for (int i = 0; i < phase.scores; ++i) {
            // Scores 1 to 50 across 40 players make ties frequent, so date and submission order
            // decide many ranks. The fields of a braced list are read in order, so the random
            // draws happen in a fixed sequence.
            const StoredScore row{random() % 50 + 1, now - static_cast<int64_t>(random() % (9 * day)),
                static_cast<int>(rows.size()), static_cast<int>(random() % players)};
            rows.push_back(row);
            add(row.score, mailOf(row.player), row.at);
        }
        for (const int64_t at : phase.readAt)
            for (const TimeRange range : {TimeRange::AllTime, TimeRange::Week, TimeRange::Day})
                for (const auto& [offset, limit] : {std::pair{0, 25}, std::pair{20, 25}, std::pair{30, 1}})
                    EXPECT_EQ(top(range, offset, limit, "casino", at), expectedTop(rows, range, at, offset, limit))
                        << "range " << static_cast<int>(range) << " read at now+" << at - now << " offset " << offset;
    }
}

TEST_P(ScoreStoreTest, AddsWhileTheRangesMoveLeaveTheRangesRight)
{
    constexpr int players = 20;
    constexpr int writers = 4;
    constexpr int addsEach = 50;
    // Dates move forward by this many seconds per add, and readers advance by a quarter of it.
    constexpr int64_t step = 60;
    for (int player = 0; player < players; ++player)
        registerPlayer(mailOf(player), "P" + std::to_string(player));
    // Distinct scores, so that the order of submission never decides a rank.
    auto scoreOf = [](int n) { return StoredScore{static_cast<uint64_t>(1 + n * 37 % (writers * addsEach)),
                                   now + (n % addsEach) * step - n * 7919 % (2 * day), n, n % players}; };
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < writers; ++t)
        threads.emplace_back([this, t, &scoreOf] {
            for (int i = 0; i < addsEach; ++i) {
                const StoredScore row = scoreOf(t * addsEach + i);
                // order is distinct for each n, so no two adds share a salt and none is a replay.
                EXPECT_EQ(store_->addScore("casino", row.score, mailOf(row.player), static_cast<uint32_t>(row.order), row.at),
                    AddResult::Added);
            }
        });
    // Readers move the ranges on up to the time of the last read.
    const int64_t last = now + addsEach * step;
    for (const TimeRange range : {TimeRange::Week, TimeRange::Day})
        threads.emplace_back([this, range, last, &writing] {
            std::vector<JX::ScoreRow> rows;
            // at moves forward 15 seconds per read until it reaches last. Readers keep reading at
            // last until the writers finish.
            for (int64_t at = now; writing; at = std::min(at + step / 4, last))
                EXPECT_TRUE(store_->topScores({"casino", range, at, 0, 25}, rows));
        });
    // The writers are joined first, and only then are the readers told to stop. Reads therefore
    // run for as long as adds do.
    for (int t = 0; t < writers; ++t)
        threads[static_cast<size_t>(t)].join();
    writing = false;
    // joinable skips the writers already joined and leaves only the two readers.
    for (std::thread& thread : threads)
        if (thread.joinable())
            thread.join();
    std::vector<StoredScore> rows;
    for (int n = 0; n < writers * addsEach; ++n)
        rows.push_back(scoreOf(n));
    // At last, checked against a full sort of all 200 scores, the reads made during the adds must
    // have left every range correct.
    for (const TimeRange range : {TimeRange::AllTime, TimeRange::Week, TimeRange::Day})
        EXPECT_EQ(top(range, 0, 25, "casino", last), expectedTop(rows, range, last, 0, 25)) << static_cast<int>(range);
}

TEST_P(ScoreStoreTest, RegisteringAgainRenamesAndUnknownPlayersAreRefused)
{
    add(10, "ann@example.org", now);
    registerPlayer("ann@example.org", "Annie");
    // The rename shows in both ranges for a score that was stored before it.
    EXPECT_EQ(top(TimeRange::AllTime), (std::vector<std::string>{"Annie:10@0"}));
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Annie:10@0"}));
    // eve was never registered.
    EXPECT_EQ(store_->addScore("casino", 5, "eve@example.org", 1, now), AddResult::UnknownPlayer);
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store_->count(scores, players));
    // The refused add stored no score and added no player: Ann and Bob only.
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(players, 2);
}

TEST_P(ScoreStoreTest, PackagesAreRememberedForAWeekPerMail)
{
    // Ann's later writes reuse salt 7, Bob's write reuses it too, and salt 8 is new.
    EXPECT_EQ(store_->addScore("casino", 1, "ann@example.org", 7, now), AddResult::Added);
    EXPECT_EQ(store_->addScore("casino", 2, "ann@example.org", 7, now + 1), AddResult::Replayed);
    // A registration with the same mail and salt as an earlier add is also a replay, even 6 days
    // later. Packages are kept per mail and salt, whatever the command.
    EXPECT_EQ(store_->registerPlayer("ann@example.org", "Anna", 7, now + 6 * day), RegisterResult::Replayed);
    // The same salt from another mail is a new package.
    EXPECT_EQ(store_->addScore("casino", 3, "bob@example.org", 7, now), AddResult::Added);
    EXPECT_EQ(store_->addScore("casino", 4, "ann@example.org", 8, now), AddResult::Added);
    // The add at now+7*day+1 is itself noted, so its repeat one second later is a replay.
    EXPECT_EQ(store_->addScore("casino", 5, "ann@example.org", 7, now + 7 * day + 1), AddResult::Added)
        << "kept past the week";
    EXPECT_EQ(store_->addScore("casino", 6, "ann@example.org", 7, now + 7 * day + 2), AddResult::Replayed);
    // An add needs a registered player, a registration does not; a refused add is not noted.
    EXPECT_EQ(store_->addScore("casino", 7, "eve@example.org", 9, now), AddResult::UnknownPlayer);
    EXPECT_EQ(store_->registerPlayer("eve@example.org", "Eve", 9, now), RegisterResult::Registered);
    // Stored: 1, 3, 4 and 5. The 2 and 6 were replays, and eve's add was refused.
    EXPECT_EQ(storedScores(), 4) << "a replay stores nothing";
    // Ann's best is the 5, dated a week and a second after now. Her name stays Ann, because the
    // Anna registration was a replay.
    EXPECT_EQ(top(TimeRange::AllTime, 0, 1), (std::vector<std::string>{"Ann:5@-604801"})) << "nor renames";
}

// What became of a write: "stored", "replayed" or "failed".
using Write = std::function<std::string(JX::ScoreStore&, int64_t at)>;

TEST_P(ScoreStoreTest, AWriteThatFailsNotesNothingAndARetryAfterItsCommitStoresNothing)
{
    const struct Case {
        const char* name;
        const char* table;
        Write write;
    } cases[] = {
        {"add", "scores",
            [](JX::ScoreStore& store, int64_t at) {
                // Salt 5 for Ann and salt 5 for cat@ are different packages, so the two cases do
                // not replay each other.
                switch (store.addScore("casino", 77, "ann@example.org", 5, at)) {
                case AddResult::Added: return "stored";
                case AddResult::Replayed: return "replayed";
                default: return "failed";
                }
            }},
        {"register", "players",
            [](JX::ScoreStore& store, int64_t at) {
                // cat@ is a new player, so this write inserts into players, which is the table the
                // trigger refuses.
                switch (store.registerPlayer("cat@example.org", "Cat", 5, at)) {
                case RegisterResult::Registered: return "stored";
                case RegisterResult::Replayed: return "replayed";
                default: return "failed";
                }
            }},
    };
    for (const Case& c : cases) {
        // Tags every failure in this loop with the case's name.
        SCOPED_TRACE(c.name);
        // The write fails after its package was noted in the same transaction.
        ASSERT_TRUE(runSql(database_, refusal(database_, "INSERT", c.table)));
        // The counts before the failed write are taken so that the check below measures exactly
        // one new row.
        int64_t scoresBefore = 0;
        int64_t playersBefore = 0;
        ASSERT_TRUE(store_->count(scoresBefore, playersBefore));
        EXPECT_EQ(c.write(*store_, now), "failed");
        ASSERT_TRUE(runSql(database_, endOfRefusal(database_, c.table)));
        // Had the failed transaction kept its package, this retry with the same salt would come
        // back as a replay.
        EXPECT_EQ(c.write(*store_, now + 60), "stored") << "the package of the failed write was not noted";
        // The same package once more, as after a commit whose reply was lost.
        EXPECT_EQ(c.write(*store_, now + 61), "replayed");
        int64_t scores = 0;
        int64_t players = 0;
        ASSERT_TRUE(store_->count(scores, players));
        // One row in total across scores and players: a score for the add case, a player for the
        // register case.
        EXPECT_EQ(scores + players, scoresBefore + playersBefore + 1) << "one row stored";
    }
}

TEST_P(ScoreStoreTest, ARangeThatCannotMoveOnIsStillRead)
{
    add(300, "ann@example.org", now - day + 100);
    add(200, "bob@example.org", now - 5);
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Ann:300@86300", "Bob:200@5"}));
    // The Day range moves on by updating time_ranges, and this trigger makes that update fail.
    ASSERT_TRUE(runSql(database_, refusal(database_, "UPDATE", "time_ranges")));
    // At now+200 Ann's 300 is a day and 100 seconds old. She still shows because the range could
    // not move, and the read succeeds anyway, since top expects topScores to return true.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + 200), (std::vector<std::string>{"Ann:300@86300", "Bob:200@5"}))
        << "read as the range was last moved";
    ASSERT_TRUE(runSql(database_, endOfRefusal(database_, "time_ranges")));
    // With the trigger gone, the range moves on and Ann's score leaves it.
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "casino", now + 200), (std::vector<std::string>{"Bob:200@5"}));
}

TEST_P(ScoreStoreTest, ManyThreadsSendingOnePackageStoreItOnce)
{
    std::atomic<int> added{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, &added] {
            for (uint32_t salt = 0; salt < 20; ++salt)
                added += store_->addScore("casino", salt + 1, "bob@example.org", salt, now) == AddResult::Added;
        });
    for (std::thread& thread : threads)
        thread.join();
    // One Added per salt across all the threads.
    EXPECT_EQ(added, 20);
    EXPECT_EQ(storedScores(), 20);
}

TEST_P(ScoreStoreTest, ManyThreadsAddAtOnceAndAReopenedStoreKeepsEverything)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i)
                EXPECT_EQ(store_->addScore("casino", static_cast<uint64_t>(t * 100 + i + 1), "bob@example.org",
                              static_cast<uint32_t>(t * 100 + i), now),
                    AddResult::Added);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Closes the store first, so the count below comes from a fresh open of what was written.
    store_.reset();
    std::string message;
    store_ = JX::openScoreStore(database_, message);
    ASSERT_TRUE(store_) << message;
    EXPECT_EQ(storedScores(), 400);
    // The highest score is 7*100+49+1 = 750, dated now.
    EXPECT_EQ(top(TimeRange::AllTime, 0, 1), (std::vector<std::string>{"Bob:750@0"}));
}

TEST_P(ScoreStoreTest, EveryBoardQueryIsOneIndexRangeScan)
{
    // Enough players and scores that a planner with statistics would rather
    // scan and sort a table than walk an index, were the index not the answer.
    const bool postgres = isPostgres(database_);
    // PostgreSQL numbers its rows with generate_series. SQLite has no such function, so each
    // INSERT below is given its own recursive WITH counting 1 to 20000.
    const std::string numbers = postgres ? "generate_series(1, 20000) AS n(i)" : "n";
    // Rows go straight into the tables, bypassing the store: 2000 players and 20000 scores. The
    // scores are spread over player ids 1 to 2002 and dates up to 9 days back, all with bucket 0.
    const std::string fill = std::string(postgres ? "" : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) ")
        + "INSERT INTO players (mail, name, created) SELECT 'p' || i || '@example.org', 'P' || i, 0 FROM " + numbers
        + " WHERE i <= 2000;" + (postgres ? "" : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) ")
        + "INSERT INTO scores (board, player, score_key, at, bucket) SELECT 'casino', 1 + i % 2002, i * 7919 % 100000, "
        + std::to_string(now) + " - i * 104729 % (9 * 86400), 0 FROM " + numbers + ";";
    ASSERT_TRUE(runSql(database_, fill));
    for (const TimeRange range : {TimeRange::AllTime, TimeRange::Week, TimeRange::Day})
        EXPECT_EQ(top(range, 99, 25).size(), 25u);
    // Any of these words in a plan means a full scan, a sort, a hash or a temporary structure,
    // rather than one walk along an index.
    const std::vector<std::string> forbidden = postgres
        ? std::vector<std::string>{"Seq Scan", "Sort", "Aggregate", "Hash", "Bitmap", "Materialize", "Append", "Unique"}
        : std::vector<std::string>{"SCAN ", "TEMP B-TREE", "AUTOMATIC", "MATERIALIZE", "UNION", "MERGE"};
    // PostgreSQL is checked with a generic plan and with one built for the values. SQLite is
    // checked without statistics and with them.
    const std::vector<const char*> modes = postgres
        ? std::vector<const char*>{"force_generic_plan", "force_custom_plan"} : std::vector<const char*>{"", "analysed"};
    for (const char* mode : modes) {
        // ANALYZE runs once: before the first PostgreSQL mode, so both PostgreSQL modes have
        // statistics, and only before the second SQLite mode.
        if (postgres ? mode == modes.front() : std::string(mode) == "analysed") {
            ASSERT_TRUE(runSql(database_, "ANALYZE"));
        }
        for (const TimeRange range : {TimeRange::AllTime, TimeRange::Week, TimeRange::Day})
            for (const int offset : {0, 99}) {
                std::string plan;
                for (const std::string& line : boardQueryPlan(database_, "casino", range, 25, offset, mode))
                    plan += line + "\n";
                SCOPED_TRACE("range " + std::to_string(static_cast<int>(range)) + " offset " + std::to_string(offset)
                    + " " + mode + ":\n" + plan);
                // The plan must walk this index and look up each player by key: players_pkey in
                // PostgreSQL, the rowid in SQLite.
                EXPECT_NE(plan.find("best_in_range_by_rank"), std::string::npos);
                EXPECT_NE(plan.find(postgres ? "players_pkey" : "INTEGER PRIMARY KEY"), std::string::npos);
                for (const std::string& word : forbidden)
                    EXPECT_EQ(plan.find(word), std::string::npos) << word;
            }
    }
}

TEST_P(ScoreStoreTest, AnUpgradedDatabaseKeepsEveryScoreAndPackage)
{
    // The schema and rows of the previous server, whose boards read each hour's best.
    database_ = isPostgres(database_) ? cluster().createDatabase("upgraded") : folder_ / "upgraded.sqlite";
    std::string message;
    // Creates the tables at schema version 3 on the new database. The rows below are written into
    // those tables directly, and opening the store afterwards must carry them over.
    ASSERT_TRUE(JX::upgradeScoreSchema(database_, 3, message)) << message;
    std::string rows = "INSERT INTO players (mail, name, created) VALUES ('ann@example.org', 'Ann', 0), "
                       "('bob@example.org', 'Bob', 0); INSERT INTO scores (board, player, score_key, at, bucket) VALUES ";
    const struct {
        const char* board;
        int player;
        uint64_t score;
        int64_t age;
    } scores[] = {{"casino", 1, 100, 10 * day}, {"casino", 1, 300, 3 * day}, {"casino", 1, 200, 7200},
        {"casino", 2, 400, 8 * day}, {"casino", 2, 250, 3600}, {"other", 1, 50, 5}};
    // Only the first entry, found by comparing addresses, goes without a leading comma.
    for (const auto& score : scores)
        rows += std::string(&score == scores ? "" : ", ") + "('" + score.board + "', " + std::to_string(score.player)
            + ", " + std::to_string(JX::scoreKeyOf(score.score)) + ", " + std::to_string(now - score.age) + ", "
            + std::to_string((now - score.age) / JX::secondsPerBucket) + ")";
    rows += "; INSERT INTO seen_packages VALUES ('ann@example.org', 7, " + std::to_string(now - 60) + ")";
    ASSERT_TRUE(runSql(database_, rows));
    // The reassignment closes the fixture's store on its first database before opening the
    // upgraded one.
    store_ = JX::openScoreStore(database_, message);
    ASSERT_TRUE(store_) << message;
    EXPECT_EQ(storedScores(), 6);
    // Bob's 400 is 8 days old: best of all time, but outside the week, where his 250 shows
    // instead.
    EXPECT_EQ(top(TimeRange::AllTime), (std::vector<std::string>{"Bob:400@691200", "Ann:300@259200"}));
    EXPECT_EQ(top(TimeRange::Week), (std::vector<std::string>{"Ann:300@259200", "Bob:250@3600"}));
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Bob:250@3600", "Ann:200@7200"}));
    EXPECT_EQ(top(TimeRange::Day, 0, 25, "other"), (std::vector<std::string>{"Ann:50@5"}));
    // The package noted before the upgrade still makes this add a replay.
    EXPECT_EQ(store_->addScore("casino", 900, "ann@example.org", 7, now), AddResult::Replayed);
    add(260, "bob@example.org", now);
    EXPECT_EQ(top(TimeRange::Day), (std::vector<std::string>{"Bob:260@0", "Ann:200@7200"}));
}

TEST(PostgresScoreStore, ARestartedDatabaseFailsNoRequest)
{
    if (!cluster().running())
        GTEST_SKIP() << "PostgreSQL is not available: " << cluster().problem();
    std::string message;
    // The third argument limits the store to 4 connections.
    auto store = JX::openScoreStore(cluster().createDatabase("restarted"), message, 4);
    ASSERT_TRUE(store) << message;
    ASSERT_EQ(store->registerPlayer("ann@example.org", "Ann", 0, now), RegisterResult::Registered);
    // Four connections open and idle in the pool.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&store, i] {
            for (int k = 0; k < 20; ++k)
                EXPECT_EQ(store->addScore("casino", 5, "ann@example.org", static_cast<uint32_t>(i * 20 + k + 1), now),
                    AddResult::Added);
        });
    for (std::thread& thread : threads)
        thread.join();
    // The restart ends every pooled connection. Each request after it must still succeed, so the
    // store has to replace the dead connections rather than fail.
    ASSERT_TRUE(cluster().restart());
    std::vector<JX::ScoreRow> rows;
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(store->topScores({"casino", TimeRange::AllTime, now, 0, 25}, rows)) << "request " << i;
        // Read times now+i move the Week range on, so writes to the range state are also checked
        // after the restart.
        EXPECT_TRUE(store->topScores({"casino", TimeRange::Week, now + i, 0, 25}, rows)) << "request " << i;
        // Salts 100 and up lie above the 1 to 80 used before the restart.
        EXPECT_EQ(store->addScore("casino", 6, "ann@example.org", static_cast<uint32_t>(100 + i), now), AddResult::Added)
            << "request " << i;
    }
}

TEST(SqliteScoreStore, ALimitedPoolServesManyThreads)
{
    TempFolder folder;
    std::string message;
    // Only 2 connections are shared by 8 threads that each alternate adds and reads.
    auto store = JX::openScoreStore(folder / "scores.sqlite", message, 2);
    ASSERT_TRUE(store) << message;
    ASSERT_EQ(store->registerPlayer("ann@example.org", "Ann", 0, now), RegisterResult::Registered);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&store, i] {
            std::vector<JX::ScoreRow> rows;
            for (int k = 0; k < 20; ++k) {
                // Salts i*20+k+1 run from 1 to 160, each used once.
                EXPECT_EQ(store->addScore("casino", 5, "ann@example.org", static_cast<uint32_t>(i * 20 + k + 1), now + k),
                    AddResult::Added);
                EXPECT_TRUE(store->topScores({"casino", TimeRange::Day, now + k, 0, 25}, rows));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store->count(scores, players));
    // Every add was stored: 8 threads times 20.
    EXPECT_EQ(scores, 160);
}

TEST(SqliteScoreStore, TheWriteAheadLogStaysBoundedUnderSteadyReaders)
{
    TempFolder folder;
    const std::string database = folder / "scores.sqlite";
    std::string message;
    auto store = JX::openScoreStore(database, message);
    ASSERT_TRUE(store) << message;
    ASSERT_EQ(store->registerPlayer("ann@example.org", "Ann", 0, now), RegisterResult::Registered);
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            std::vector<JX::ScoreRow> rows;
            while (!done)
                store->topScores({"casino", TimeRange::AllTime, now, 0, 25}, rows);
        });
    uintmax_t largest = 0;
    std::error_code ignored;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(store->addScore("casino", static_cast<uint64_t>(i + 1), "ann@example.org", static_cast<uint32_t>(i + 1), now),
            AddResult::Added);
        // The size of the log file is sampled every 100 adds, and only the largest size seen is
        // kept.
        if (i % 100 == 0)
            largest = std::max(largest, std::filesystem::file_size(database + "-wal", ignored));
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    // The log is emptied at 4000 pages (16 MiB); it never reaches the 64 MiB limit.
    EXPECT_LT(largest, uintmax_t{24} << 20);
}

// The third argument names each test instance after its back-end, "sqlite" or "postgresql".
INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, testing::Values("sqlite", "postgresql"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
