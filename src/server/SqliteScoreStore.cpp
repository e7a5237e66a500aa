#include "server/SqliteScoreStore.h"

#include "server/PlayerName.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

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
    // Each player's best score of each board and time range (1 all time, 2 the
    // last 7 days, 3 the last day), kept by a trigger on every new score and,
    // as the moving ranges pass a score, by advanceRange: any page of any
    // range is one range scan of best_in_range_by_rank. A range keeps the
    // scores dated since its since.
    "CREATE TABLE time_ranges ("
    "  id INTEGER PRIMARY KEY,"
    "  since INTEGER NOT NULL);"
    // Every range starts with every score; the first read moves it on.
    "INSERT INTO time_ranges VALUES (1, -9223372036854775808), (2, -9223372036854775808), (3, -9223372036854775808);"
    "CREATE TABLE best_in_range ("
    "  board TEXT NOT NULL,"
    "  time_range INTEGER NOT NULL,"
    "  player INTEGER NOT NULL,"
    "  score_key INTEGER NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  score_id INTEGER NOT NULL,"
    "  PRIMARY KEY (board, time_range, player)) WITHOUT ROWID;"
    "CREATE INDEX best_in_range_by_rank ON best_in_range (board, time_range, score_key DESC, at, score_id, player);"
    "CREATE INDEX best_in_range_by_age ON best_in_range (time_range, at);"
    "CREATE INDEX scores_by_player ON scores (board, player, at, score_key);"
    "INSERT INTO best_in_range SELECT b.board, r.id, b.player, b.score_key, b.at, b.score_id FROM best_ever b, time_ranges r;"
    "DROP TRIGGER scores_keep_best;"
    "DROP TABLE best_ever;"
    "DROP TABLE best_in_hour;"
    "DROP INDEX scores_by_bucket;"
    "DROP INDEX scores_by_rank;"
    "CREATE TRIGGER scores_keep_best AFTER INSERT ON scores BEGIN"
    "  INSERT OR REPLACE INTO best_in_range SELECT NEW.board, r.id, NEW.player, NEW.score_key, NEW.at, NEW.id"
    "    FROM time_ranges r WHERE NEW.at >= r.since AND NOT EXISTS (SELECT 1 FROM best_in_range b"
    "      WHERE b.board = NEW.board AND b.time_range = r.id AND b.player = NEW.player"
    "      AND (b.score_key > NEW.score_key OR (b.score_key = NEW.score_key AND b.at <= NEW.at)));"
    "END;",
    // The look-alike key of each name (filled in by the server, which has the rules).
    "ALTER TABLE players ADD COLUMN skeleton TEXT; CREATE INDEX players_by_skeleton ON players (skeleton);",
};

constexpr int busyTimeoutMs = 5000;
// Connections read the file through one shared memory map rather than a page
// cache each. A write-ahead log left longer than the limit is cut back to it.
// Each commit syncs the log before it returns, so an acknowledged write
// survives a power loss (the batches of WriteQueue keep that affordable).
constexpr const char* connectionPragmas
    = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA mmap_size=1073741824;"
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
    // Steps a statement that returns no rows to its end; true when it ran.
    bool run()
    {
        const int result = step();
        reset();
        return result == SQLITE_DONE;
    }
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

    // Runs the schema steps up to version target (all of them when it is 0).
    bool upgradeSchema(std::string& message, int64_t target = 0)
    {
        if (!execute(handle_.db, "BEGIN IMMEDIATE"))
            return failed(message);
        Statement version;
        if (!version.prepare(handle_.db, "PRAGMA user_version") || version.step() != SQLITE_ROW)
            return failed(message);
        const int64_t current = version.integer(0);
        version.reset();
        const auto all = static_cast<int64_t>(std::size(schemaSteps));
        const int64_t known = target > 0 && target < all ? target : all;
        if (current > known) {
            execute(handle_.db, "ROLLBACK");
            message = "the database has a newer schema (version " + std::to_string(current) + ") than this server";
            return false;
        }
        for (int64_t step = current; step < known; ++step)
            if (!execute(handle_.db, schemaSteps[step]))
                return failed(message);
        if (known == all && !fillSkeletons())
            return failed(message);
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(known);
        if (!execute(handle_.db, setVersion.c_str()) || !execute(handle_.db, "COMMIT"))
            return failed(message);
        return true;
    }

    bool prepareStatements()
    {
        return begin.prepare(handle_.db, "BEGIN IMMEDIATE") && commit.prepare(handle_.db, "COMMIT")
            && rollBack.prepare(handle_.db, "ROLLBACK") && savepoint.prepare(handle_.db, "SAVEPOINT one_write")
            && release.prepare(handle_.db, "RELEASE one_write")
            && rollBackSavepoint.prepare(handle_.db, "ROLLBACK TO one_write")
            // Nothing is stored when another player's name looks the same.
            && registerPlayer.prepare(handle_.db,
                "INSERT INTO players (mail, name, created, skeleton) SELECT ?1, ?2, ?3, ?4 "
                "  WHERE NOT EXISTS (SELECT 1 FROM players WHERE skeleton = ?4 AND mail <> ?1) "
                "ON CONFLICT (mail) DO UPDATE SET name = excluded.name, skeleton = excluded.skeleton")
            && addScore.prepare(handle_.db,
                "INSERT INTO scores (board, player, score_key, at, bucket) "
                "SELECT ?1, id, ?2, ?3, ?4 FROM players WHERE mail = ?5")
            && topScores.prepare(handle_.db, SqliteScoreStore::boardQuery)
            && moveRange.prepare(handle_.db, "UPDATE time_ranges SET since = ?2 WHERE id = ?1 AND since < ?2")
            // Each row the range has passed takes the player's best score since then, or goes.
            && refreshPassed.prepare(handle_.db,
                "UPDATE best_in_range SET (score_key, at, score_id) = (SELECT s.score_key, s.at, s.id FROM scores s "
                "  WHERE s.board = best_in_range.board AND s.player = best_in_range.player AND s.at >= ?2 "
                "  ORDER BY s.score_key DESC, s.at, s.id LIMIT 1) "
                "WHERE time_range = ?1 AND at < ?2 AND EXISTS (SELECT 1 FROM scores s "
                "  WHERE s.board = best_in_range.board AND s.player = best_in_range.player AND s.at >= ?2)")
            && dropPassed.prepare(handle_.db, "DELETE FROM best_in_range WHERE time_range = ?1 AND at < ?2")
            && notePackage.prepare(handle_.db,
                "INSERT INTO seen_packages (mail, salt, at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (mail, salt) DO UPDATE SET at = excluded.at WHERE seen_packages.at <= ?4")
            && prunePackages.prepare(handle_.db, "DELETE FROM seen_packages WHERE at <= ?1")
            && countRows.prepare(handle_.db, "SELECT (SELECT count(*) FROM scores), (SELECT count(*) FROM players)");
    }

    int changes() const { return sqlite3_changes(handle_.db); }
    const char* error() const { return sqlite3_errmsg(handle_.db); }

    // Runs body, which returns its outcome, in a write transaction that is
    // committed only when the outcome is done; failed when the database failed.
    template <class Outcome, class Body>
    Outcome inTransaction(Outcome done, Outcome failed, Body body)
    {
        if (!begin.run())
            return failed;
        const Outcome outcome = body();
        if (outcome == done && commit.run())
            return done;
        rollBack.run();
        return outcome == done ? failed : outcome;
    }

    Statement begin;
    Statement commit;
    Statement rollBack;
    Statement savepoint;
    Statement release;
    Statement rollBackSavepoint;
    Statement registerPlayer;
    Statement addScore;
    Statement topScores;
    Statement moveRange;
    Statement refreshPassed;
    Statement dropPassed;
    Statement notePackage;
    Statement prunePackages;
    Statement countRows;

private:
    // Keys the names stored without a look-alike key (by an older server).
    bool fillSkeletons()
    {
        Statement unkeyed;
        Statement key;
        if (!unkeyed.prepare(handle_.db, "SELECT id, name FROM players WHERE skeleton IS NULL")
            || !key.prepare(handle_.db, "UPDATE players SET skeleton = ?2 WHERE id = ?1"))
            return false;
        // Read first: rows changed under a running read could be met twice.
        std::vector<std::pair<int64_t, std::string>> names;
        int result = SQLITE_ROW;
        while ((result = unkeyed.step()) == SQLITE_ROW)
            names.emplace_back(unkeyed.integer(0), unkeyed.text(1));
        if (result != SQLITE_DONE)
            return false;
        return std::all_of(names.begin(), names.end(), [&key](const auto& name) {
            return key.bind(name.first, std::string_view(playerNameSkeleton(name.second))).run();
        });
    }

    bool failed(std::string& message)
    {
        message = sqlite3_errmsg(handle_.db);
        execute(handle_.db, "ROLLBACK");
        return false;
    }

};

// The writes of concurrent requests, committed together: a writer that finds
// no batch under way leads, running every write queued by then in one
// transaction (each in a savepoint of its own, so one undone write leaves the
// others) and one commit, and so one sync of the log, answers them all.
class WriteQueue {
public:
    // Runs a write in the transaction of a batch; true to keep it, false to undo it.
    using Write = std::function<bool(SqliteConnection&)>;
    // Failures of the batch's transaction: the operation and the database's message.
    using Failure = std::function<void(const char* operation, const char* error)>;

    WriteQueue(ConnectionPool<SqliteConnection>& pool, Failure failure) : pool_(pool), failure_(std::move(failure)) {}

    // Runs write in the next batch; true when it was kept and its batch committed.
    bool submit(const Write& write)
    {
        Pending pending{&write};
        std::unique_lock lock(mutex_);
        queued_.push_back(&pending);
        while (!pending.finished) {
            if (leading_) {
                finished_.wait(lock);
                continue;
            }
            leading_ = true;
            std::vector<Pending*> batch;
            batch.swap(queued_);
            lock.unlock();
            run(batch);
            lock.lock();
            leading_ = false;
            for (Pending* done : batch)
                done->finished = true;
            finished_.notify_all();
        }
        return pending.committed;
    }

private:
    struct Pending {
        const Write* write;
        bool committed = false;
        bool finished = false;
    };

    void run(const std::vector<Pending*>& batch)
    {
        auto connection = pool_.acquire();
        if (!connection) {
            failure_("connect", "cannot open the database");
            return;
        }
        if (!connection->begin.run()) {
            failure_("begin", connection->error());
            return;
        }
        for (Pending* pending : batch) {
            if (!connection->savepoint.run()) {
                failure_("savepoint", connection->error());
                continue;
            }
            pending->committed = (*pending->write)(*connection);
            if (!pending->committed)
                connection->rollBackSavepoint.run();
            connection->release.run();
        }
        if (connection->commit.run())
            return;
        failure_("commit", connection->error());
        connection->rollBack.run();
        for (Pending* pending : batch)
            pending->committed = false;
    }

    ConnectionPool<SqliteConnection>& pool_;
    const Failure failure_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<Pending*> queued_;
    bool leading_ = false;
};

SqliteScoreStore::SqliteScoreStore(const std::string& path, int connections)
    : path_(path)
    , pool_([this]() -> std::unique_ptr<SqliteConnection> {
        auto connection = std::make_unique<SqliteConnection>();
        if (!connection->open(path_, readerGate_) || !connection->prepareStatements())
            return nullptr;
        return connection;
    }, connections)
    , writes_(std::make_unique<WriteQueue>(pool_, [this](const char* operation, const char* error) {
        noteError(operation, error);
    }))
{
}

SqliteScoreStore::~SqliteScoreStore() = default;

bool SqliteScoreStore::upgradeOnly(const std::string& path, int version, std::string& message)
{
    SqliteConnection connection;
    ReaderGate unshared;
    if (!connection.open(path, unshared)) {
        message = "cannot open the SQLite database " + path;
        return false;
    }
    return connection.upgradeSchema(message, version);
}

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

namespace {

struct PackageNote {
    std::string_view mail;
    uint32_t salt;
    int64_t at;
    bool pruneDue; // the notes past the replay window are to be deleted first
};

template <class Outcome>
struct Outcomes {
    Outcome done;
    Outcome replayed;
    Outcome failed;
};

// Notes a package and runs its write (which returns its outcome) in one
// batch of writes: both are kept, or neither.
template <class Outcome, class Write>
Outcome writeNoted(WriteQueue& writes, const PackageNote& note, Outcomes<Outcome> outcomes, Write write)
{
    Outcome outcome = outcomes.failed;
    const bool kept = writes.submit([&](SqliteConnection& connection) {
        const int64_t forgotten = note.at - packageMemorySeconds;
        if ((note.pruneDue && !connection.prunePackages.bind(forgotten).run())
            || !connection.notePackage.bind(note.mail, int64_t{note.salt}, note.at, forgotten).run())
            outcome = outcomes.failed;
        else if (connection.changes() != 1)
            outcome = outcomes.replayed;
        else
            outcome = write(connection);
        return outcome == outcomes.done;
    });
    return outcome == outcomes.done && !kept ? outcomes.failed : outcome;
}

} // namespace

ScoreStore::RegisterResult SqliteScoreStore::registerPlayer(
    std::string_view mail, std::string_view name, uint32_t salt, int64_t at)
{
    using enum RegisterResult;
    const std::string skeleton = playerNameSkeleton(name);
    return writeNoted(*writes_, {mail, salt, at, packagePruneDue(at)},
        Outcomes<RegisterResult>{Registered, Replayed, Failed}, [&](SqliteConnection& connection) {
            if (!connection.registerPlayer.bind(mail, name, at, std::string_view(skeleton)).run()) {
                noteError("register", connection.error());
                return Failed;
            }
            return connection.changes() == 1 ? Registered : NameTaken;
        });
}

ScoreStore::AddResult SqliteScoreStore::addScore(
    std::string_view board, uint64_t score, std::string_view mail, uint32_t salt, int64_t at)
{
    using enum AddResult;
    return writeNoted(*writes_, {mail, salt, at, packagePruneDue(at)}, Outcomes<AddResult>{Added, Replayed, Failed},
        [&](SqliteConnection& connection) {
            if (connection.addScore.bind(board, scoreKeyOf(score), at, at / secondsPerBucket, mail).run())
                return connection.changes() == 1 ? Added : UnknownPlayer;
            noteError("add", connection.error());
            return Failed;
        });
}

bool SqliteScoreStore::advanceRange(TimeRange range, int64_t since)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const int64_t id = static_cast<int64_t>(range);
    const bool moved = connection->inTransaction(true, false, [&] {
        if (!connection->moveRange.bind(id, since).run())
            return false;
        return connection->changes() == 0
            || (connection->refreshPassed.bind(id, since).run() && connection->dropPassed.bind(id, since).run());
    });
    if (!moved)
        noteError("advance_range", connection->error());
    return moved;
}

bool SqliteScoreStore::topScores(const ScoreQuery& query, std::vector<ScoreRow>& out)
{
    out.clear();
    // Before the lease and the reader gate: moving the range writes, and may empty the log.
    keepRangeCurrent(query.range, query.now);
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const std::shared_lock reading(readerGate_);
    Statement& top = connection->topScores.bind(query.board, static_cast<int64_t>(query.range), query.limit, query.offset);
    int result = SQLITE_ROW;
    while ((result = top.step()) == SQLITE_ROW)
        out.push_back({scoreOfKey(top.integer(0)), top.integer(1), top.text(2)});
    top.reset();
    if (result == SQLITE_DONE)
        return true;
    noteError("fetch", connection->error());
    return false;
}

StoreCounts SqliteScoreStore::counts() const
{
    return {pool_.waits(), errorCount()};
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
