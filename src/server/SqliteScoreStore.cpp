#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <tuple>
#include <unordered_set>

namespace JX {

namespace {

// Each entry upgrades the schema by one version; the file's user_version says
// how many have run.
constexpr const char* schemaSteps[] = {
    "CREATE TABLE players ("
    "  id INTEGER PRIMARY KEY,"
    "  mail TEXT NOT NULL UNIQUE,"
    "  name TEXT NOT NULL,"
    "  created INTEGER NOT NULL);"
    "CREATE TABLE scores ("
    "  id INTEGER PRIMARY KEY,"
    "  board TEXT NOT NULL,"
    "  player INTEGER NOT NULL REFERENCES players(id),"
    "  score_key INTEGER NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  bucket INTEGER NOT NULL);"
    // The ranking indexes hold every column a fetch reads (the row id is in
    // every SQLite index), so a fetch never visits the table itself.
    "CREATE INDEX scores_by_rank ON scores (board, score_key DESC, at, player);"
    "CREATE INDEX scores_by_bucket ON scores (board, bucket, score_key DESC, at, player);",
    // The (mail, salt) of recent packages, so that a replayed one is refused.
    "CREATE TABLE seen_packages ("
    "  mail TEXT NOT NULL,"
    "  salt INTEGER NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  PRIMARY KEY (mail, salt)) WITHOUT ROWID;"
    "CREATE INDEX seen_packages_by_time ON seen_packages (at);",
    // Each player's best score of each board, of all time and of each hour
    // (the earlier one of equal scores), kept by a trigger on every new score:
    // the boards show a player once, and a fetch still reads a few index rows.
    "CREATE TABLE best_ever ("
    "  board TEXT NOT NULL,"
    "  player INTEGER NOT NULL,"
    "  score_key INTEGER NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  score_id INTEGER NOT NULL,"
    "  PRIMARY KEY (board, player)) WITHOUT ROWID;"
    "CREATE INDEX best_ever_by_rank ON best_ever (board, score_key DESC, at, score_id, player);"
    "CREATE TABLE best_in_hour ("
    "  board TEXT NOT NULL,"
    "  bucket INTEGER NOT NULL,"
    "  player INTEGER NOT NULL,"
    "  score_key INTEGER NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  score_id INTEGER NOT NULL,"
    "  PRIMARY KEY (board, bucket, player)) WITHOUT ROWID;"
    "CREATE INDEX best_in_hour_by_rank ON best_in_hour (board, bucket, score_key DESC, at, score_id, player);"
    "INSERT INTO best_ever SELECT board, player, score_key, at, id FROM (SELECT *, row_number() OVER ("
    "  PARTITION BY board, player ORDER BY score_key DESC, at, id) AS n FROM scores) WHERE n = 1;"
    "INSERT INTO best_in_hour SELECT board, bucket, player, score_key, at, id FROM (SELECT *, row_number() OVER ("
    "  PARTITION BY board, bucket, player ORDER BY score_key DESC, at, id) AS n FROM scores) WHERE n = 1;"
    "CREATE TRIGGER scores_keep_best AFTER INSERT ON scores BEGIN"
    "  INSERT OR REPLACE INTO best_ever SELECT NEW.board, NEW.player, NEW.score_key, NEW.at, NEW.id"
    "    WHERE NOT EXISTS (SELECT 1 FROM best_ever b WHERE b.board = NEW.board AND b.player = NEW.player"
    "      AND (b.score_key > NEW.score_key OR (b.score_key = NEW.score_key AND b.at <= NEW.at)));"
    "  INSERT OR REPLACE INTO best_in_hour SELECT NEW.board, NEW.bucket, NEW.player, NEW.score_key, NEW.at, NEW.id"
    "    WHERE NOT EXISTS (SELECT 1 FROM best_in_hour b WHERE b.board = NEW.board AND b.bucket = NEW.bucket"
    "      AND b.player = NEW.player"
    "      AND (b.score_key > NEW.score_key OR (b.score_key = NEW.score_key AND b.at <= NEW.at)));"
    "END;",
};

constexpr int busyTimeoutMs = 5000;
// Connections read the file through one shared memory map rather than a page
// cache each. A write-ahead log left longer than the limit is cut back to it.
constexpr const char* connectionPragmas
    = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA mmap_size=1073741824;"
      "PRAGMA journal_size_limit=67108864;";
// Pages of the write-ahead log after which a commit copies it into the
// database without waiting for readers (as SQLite does by itself).
constexpr int passiveCheckpointPages = 1000;
// Pages after which the committing writer holds the readers back and empties
// the log: under a steady stream of readers the passive copies never get to
// start the log again, and it would grow without end.
constexpr int truncatingCheckpointPages = 4000;

// Called after every commit with the pages in the log; gate is the store's reader gate.
int checkpointWhenLong(void* gate, sqlite3* db, const char* schema, int pages)
{
    if (pages >= truncatingCheckpointPages) {
        std::unique_lock hold(*static_cast<ReaderGate*>(gate));
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    } else if (pages >= passiveCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    bool prepare(sqlite3* db, const char* sql)
    {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) == SQLITE_OK;
    }
    // Binds the values in order, starting at parameter 1.
    template <class... Values>
    Statement& bind(const Values&... values)
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }
    int step() { return sqlite3_step(statement_); }
    int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    void reset() { sqlite3_reset(statement_); }

private:
    void bindOne(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    void bindOne(int index, int value) { sqlite3_bind_int64(statement_, index, value); }
    void bindOne(int index, std::string_view text)
    {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    sqlite3_stmt* statement_ = nullptr;
};

bool execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A row of a bucketed fetch before the buckets are merged.
struct RankedRow {
    int64_t scoreKey;
    int64_t at;
    int64_t id;
    int64_t player;
    std::string name;
};

bool ranksBefore(const RankedRow& a, const RankedRow& b)
{
    return std::tie(b.scoreKey, a.at, a.id) < std::tie(a.scoreKey, b.at, b.id);
}

// Ranks the rows of several hours, keeps each player's first, then the window
// of offset and limit. Each hour brings the best of offset + limit players, so
// every player of the window is among them with their best row.
void keepBestOfEachPlayer(std::vector<RankedRow>& rows, int offset, int limit)
{
    std::sort(rows.begin(), rows.end(), ranksBefore);
    std::unordered_set<int64_t> seen;
    std::erase_if(rows, [&seen](const RankedRow& row) { return !seen.insert(row.player).second; });
    const auto skip = std::min(rows.size(), static_cast<size_t>(offset));
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(skip));
    rows.resize(std::min(rows.size(), static_cast<size_t>(limit)));
}

} // namespace

// Closes the database; declared before the statements, so it goes after them.
struct DatabaseHandle {
    DatabaseHandle() = default;
    DatabaseHandle(const DatabaseHandle&) = delete;
    DatabaseHandle& operator=(const DatabaseHandle&) = delete;
    ~DatabaseHandle() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

class SqliteConnection {
    DatabaseHandle handle_;

public:
    // readerGate: held shared by readers, alone by a writer emptying the log.
    bool open(const std::string& path, ReaderGate& readerGate)
    {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &handle_.db, flags, nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(handle_.db, busyTimeoutMs);
        if (!execute(handle_.db, connectionPragmas))
            return false;
        sqlite3_wal_hook(handle_.db, checkpointWhenLong, &readerGate);
        return true;
    }

    bool upgradeSchema(std::string& message)
    {
        if (!execute(handle_.db, "BEGIN IMMEDIATE"))
            return failed(message);
        Statement version;
        if (!version.prepare(handle_.db, "PRAGMA user_version") || version.step() != SQLITE_ROW)
            return failed(message);
        const int64_t current = version.integer(0);
        version.reset();
        const int64_t known = std::size(schemaSteps);
        if (current > known) {
            execute(handle_.db, "ROLLBACK");
            message = "the database has a newer schema (version " + std::to_string(current) + ") than this server";
            return false;
        }
        for (int64_t step = current; step < known; ++step)
            if (!execute(handle_.db, schemaSteps[step]))
                return failed(message);
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(known);
        if (!execute(handle_.db, setVersion.c_str()) || !execute(handle_.db, "COMMIT"))
            return failed(message);
        return true;
    }

    bool prepareStatements()
    {
        return registerPlayer.prepare(handle_.db,
                   "INSERT INTO players (mail, name, created) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (mail) DO UPDATE SET name = excluded.name")
            && addScore.prepare(handle_.db,
                "INSERT INTO scores (board, player, score_key, at, bucket) "
                "SELECT ?1, id, ?2, ?3, ?4 FROM players WHERE mail = ?5")
            && topAllTime.prepare(handle_.db,
                "SELECT b.score_key, b.at, b.score_id, b.player, p.name FROM best_ever b "
                "JOIN players p ON p.id = b.player "
                "WHERE b.board = ?1 ORDER BY b.score_key DESC, b.at, b.score_id LIMIT ?2 OFFSET ?3")
            && topInHour.prepare(handle_.db,
                "SELECT b.score_key, b.at, b.score_id, b.player, p.name FROM best_in_hour b "
                "JOIN players p ON p.id = b.player "
                "WHERE b.board = ?1 AND b.bucket = ?2 AND b.at BETWEEN ?3 AND ?4 "
                "ORDER BY b.score_key DESC, b.at, b.score_id LIMIT ?5")
            && topInPartHour.prepare(handle_.db,
                "SELECT s.score_key, s.at, s.id, s.player, p.name FROM scores s JOIN players p ON p.id = s.player "
                "WHERE s.board = ?1 AND s.bucket = ?2 AND s.at BETWEEN ?3 AND ?4 "
                "ORDER BY s.score_key DESC, s.at, s.id")
            && playerExists.prepare(handle_.db, "SELECT 1 FROM players WHERE mail = ?1")
            && notePackage.prepare(handle_.db,
                "INSERT INTO seen_packages (mail, salt, at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (mail, salt) DO UPDATE SET at = excluded.at WHERE seen_packages.at <= ?4")
            && prunePackages.prepare(handle_.db, "DELETE FROM seen_packages WHERE at <= ?1")
            && forgetPackage.prepare(handle_.db, "DELETE FROM seen_packages WHERE mail = ?1 AND salt = ?2")
            && countRows.prepare(handle_.db, "SELECT (SELECT count(*) FROM scores), (SELECT count(*) FROM players)");
    }

    int changes() const { return sqlite3_changes(handle_.db); }

    Statement registerPlayer;
    Statement addScore;
    Statement topAllTime;
    Statement topInHour;
    Statement topInPartHour;
    Statement playerExists;
    Statement notePackage;
    Statement prunePackages;
    Statement forgetPackage;
    Statement countRows;

private:
    bool failed(std::string& message)
    {
        message = sqlite3_errmsg(handle_.db);
        execute(handle_.db, "ROLLBACK");
        return false;
    }

};

SqliteScoreStore::SqliteScoreStore(const std::string& path, int connections)
    : path_(path)
    , pool_([this]() -> std::unique_ptr<SqliteConnection> {
        auto connection = std::make_unique<SqliteConnection>();
        if (!connection->open(path_, readerGate_) || !connection->prepareStatements())
            return nullptr;
        return connection;
    }, connections)
{
}

SqliteScoreStore::~SqliteScoreStore() = default;

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::open(const std::string& path, std::string& message, int connections)
{
    SqliteConnection first;
    ReaderGate unshared;
    if (!first.open(path, unshared)) {
        message = "cannot open the SQLite database " + path;
        return nullptr;
    }
    if (!first.upgradeSchema(message)) {
        message = path + ": " + message;
        return nullptr;
    }
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(path, connections));
    if (!store->pool_.acquire()) {
        message = "cannot prepare the statements of " + path;
        return nullptr;
    }
    return store;
}

bool SqliteScoreStore::registerPlayer(std::string_view mail, std::string_view name, int64_t now)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const bool done = connection->registerPlayer.bind(mail, name, now).step() == SQLITE_DONE;
    connection->registerPlayer.reset();
    return done;
}

ScoreStore::AddResult SqliteScoreStore::addScore(std::string_view board, uint64_t score, std::string_view mail, int64_t at)
{
    auto connection = pool_.acquire();
    if (!connection)
        return AddResult::Failed;
    Statement& add = connection->addScore;
    const bool done = add.bind(board, scoreKeyOf(score), at, at / secondsPerBucket, mail).step() == SQLITE_DONE;
    add.reset();
    if (!done)
        return AddResult::Failed;
    return connection->changes() == 1 ? AddResult::Added : AddResult::UnknownPlayer;
}

ScoreStore::PackageResult SqliteScoreStore::notePackage(std::string_view mail, uint32_t salt, bool playerNeeded, int64_t now)
{
    auto connection = pool_.acquire();
    if (!connection)
        return PackageResult::Failed;
    const int64_t forgotten = now - packageMemorySeconds;
    if (packagePruneDue(now)) {
        connection->prunePackages.bind(forgotten).step();
        connection->prunePackages.reset();
    }
    if (playerNeeded) {
        Statement& exists = connection->playerExists.bind(mail);
        const int found = exists.step();
        exists.reset();
        if (found != SQLITE_ROW)
            return found == SQLITE_DONE ? PackageResult::UnknownPlayer : PackageResult::Failed;
    }
    Statement& note = connection->notePackage;
    const bool done = note.bind(mail, int64_t{salt}, now, forgotten).step() == SQLITE_DONE;
    note.reset();
    if (!done)
        return PackageResult::Failed;
    return connection->changes() == 1 ? PackageResult::Fresh : PackageResult::Replayed;
}

bool SqliteScoreStore::forgetPackage(std::string_view mail, uint32_t salt)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    Statement& forget = connection->forgetPackage;
    const bool done = forget.bind(mail, int64_t{salt}).step() == SQLITE_DONE;
    forget.reset();
    return done;
}

bool SqliteScoreStore::topScores(const ScoreQuery& query, std::vector<ScoreRow>& out)
{
    out.clear();
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const std::shared_lock reading(readerGate_);
    std::vector<RankedRow> rows;
    // Reads rows until the statement ends or wanted players have been seen.
    auto collect = [&rows](Statement& statement, size_t wanted) {
        std::unordered_set<int64_t> players;
        int result = SQLITE_ROW;
        while (players.size() < wanted && (result = statement.step()) == SQLITE_ROW) {
            if (players.insert(statement.integer(3)).second)
                rows.push_back({statement.integer(0), statement.integer(1), statement.integer(2), statement.integer(3),
                    statement.text(4)});
        }
        statement.reset();
        return result == SQLITE_ROW || result == SQLITE_DONE;
    };
    const auto wanted = static_cast<size_t>(query.offset) + static_cast<size_t>(query.limit);
    if (query.since == 0) {
        if (!collect(connection->topAllTime.bind(query.board, query.limit, query.offset), wanted))
            return false;
    } else {
        // The first hour is only partly in the range: its own rows, each
        // player's best of them. Every later hour: the best players of the hour.
        const int64_t first = query.since / secondsPerBucket;
        if (!collect(connection->topInPartHour.bind(query.board, first, query.since, query.until), wanted))
            return false;
        for (int64_t bucket = first + 1; bucket <= query.until / secondsPerBucket; ++bucket)
            if (!collect(connection->topInHour.bind(query.board, bucket, query.since, query.until,
                             static_cast<int64_t>(wanted)), wanted))
                return false;
        keepBestOfEachPlayer(rows, query.offset, query.limit);
    }
    for (RankedRow& row : rows)
        out.push_back({scoreOfKey(row.scoreKey), row.at, std::move(row.name)});
    return true;
}

bool SqliteScoreStore::count(int64_t& scores, int64_t& players)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    Statement& statement = connection->countRows.bind();
    const bool found = statement.step() == SQLITE_ROW;
    if (found) {
        scores = statement.integer(0);
        players = statement.integer(1);
    }
    statement.reset();
    return found;
}

} // namespace JX
