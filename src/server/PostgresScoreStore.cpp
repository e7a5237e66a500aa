#include "server/PostgresScoreStore.h"

#include "server/PlayerName.h"

#include <libpq-fe.h>

#include <array>
#include <cstdlib>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace JX {

namespace {

// Each entry upgrades the schema by one version; tolvik_schema says how many have run.
constexpr const char* schemaSteps[] = {
    "CREATE TABLE players ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  mail TEXT NOT NULL UNIQUE,"
    "  name TEXT NOT NULL,"
    "  created BIGINT NOT NULL);"
    "CREATE TABLE scores ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  board TEXT NOT NULL,"
    "  player BIGINT NOT NULL REFERENCES players(id),"
    "  score_key BIGINT NOT NULL,"
    "  at BIGINT NOT NULL,"
    "  bucket BIGINT NOT NULL);"
    // Covering indexes: a fetch reads them only (index-only scans once vacuumed).
    "CREATE INDEX scores_by_rank ON scores (board, score_key DESC, at, id) INCLUDE (player);"
    "CREATE INDEX scores_by_bucket ON scores (board, bucket, score_key DESC, at, id) INCLUDE (player);",
    // The (mail, salt) of recent packages, so that a replayed one is refused.
    "CREATE TABLE seen_packages ("
    "  mail TEXT NOT NULL,"
    "  salt BIGINT NOT NULL,"
    "  at BIGINT NOT NULL,"
    "  PRIMARY KEY (mail, salt));"
    "CREATE INDEX seen_packages_by_time ON seen_packages (at);",
    // Each player's best score of each board, of all time and of each hour
    // (the earlier one of equal scores), kept by a trigger on every new score:
    // the boards show a player once, and a fetch still reads a few index rows.
    "CREATE TABLE best_ever ("
    "  board TEXT NOT NULL,"
    "  player BIGINT NOT NULL,"
    "  score_key BIGINT NOT NULL,"
    "  at BIGINT NOT NULL,"
    "  score_id BIGINT NOT NULL,"
    "  PRIMARY KEY (board, player));"
    "CREATE INDEX best_ever_by_rank ON best_ever (board, score_key DESC, at, score_id) INCLUDE (player);"
    "CREATE TABLE best_in_hour ("
    "  board TEXT NOT NULL,"
    "  bucket BIGINT NOT NULL,"
    "  player BIGINT NOT NULL,"
    "  score_key BIGINT NOT NULL,"
    "  at BIGINT NOT NULL,"
    "  score_id BIGINT NOT NULL,"
    "  PRIMARY KEY (board, bucket, player));"
    "CREATE INDEX best_in_hour_by_rank ON best_in_hour (board, bucket, score_key DESC, at, score_id) INCLUDE (player);"
    "INSERT INTO best_ever SELECT DISTINCT ON (board, player) board, player, score_key, at, id FROM scores"
    "  ORDER BY board, player, score_key DESC, at, id;"
    "INSERT INTO best_in_hour SELECT DISTINCT ON (board, bucket, player) board, bucket, player, score_key, at, id"
    "  FROM scores ORDER BY board, bucket, player, score_key DESC, at, id;"
    "CREATE FUNCTION tolvik_keep_best() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    "  INSERT INTO best_ever AS b VALUES (NEW.board, NEW.player, NEW.score_key, NEW.at, NEW.id)"
    "    ON CONFLICT (board, player) DO UPDATE"
    "    SET score_key = EXCLUDED.score_key, at = EXCLUDED.at, score_id = EXCLUDED.score_id"
    "    WHERE EXCLUDED.score_key > b.score_key OR (EXCLUDED.score_key = b.score_key AND EXCLUDED.at < b.at);"
    "  INSERT INTO best_in_hour AS b VALUES (NEW.board, NEW.bucket, NEW.player, NEW.score_key, NEW.at, NEW.id)"
    "    ON CONFLICT (board, bucket, player) DO UPDATE"
    "    SET score_key = EXCLUDED.score_key, at = EXCLUDED.at, score_id = EXCLUDED.score_id"
    "    WHERE EXCLUDED.score_key > b.score_key OR (EXCLUDED.score_key = b.score_key AND EXCLUDED.at < b.at);"
    "  RETURN NULL;"
    "END $$;"
    "CREATE TRIGGER scores_keep_best AFTER INSERT ON scores FOR EACH ROW EXECUTE FUNCTION tolvik_keep_best();",
    // Each player's best score of each board and time range (1 all time, 2 the
    // last 7 days, 3 the last day), kept by the trigger on every new score and,
    // as the moving ranges pass a score, by tolvik_advance_range: any page of
    // any range is one range scan of best_in_range_by_rank. A range keeps the
    // scores dated since its since. Adding takes the range lock shared and
    // moving a range alone, so a move sees every score added before it and a
    // score added after it sees the moved range.
    "CREATE TABLE time_ranges ("
    "  id INTEGER PRIMARY KEY,"
    "  since BIGINT NOT NULL);"
    // Every range starts with every score; the first read moves it on.
    "INSERT INTO time_ranges VALUES (1, -9223372036854775808), (2, -9223372036854775808), (3, -9223372036854775808);"
    "CREATE TABLE best_in_range ("
    "  board TEXT NOT NULL,"
    "  time_range INTEGER NOT NULL,"
    "  player BIGINT NOT NULL,"
    "  score_key BIGINT NOT NULL,"
    "  at BIGINT NOT NULL,"
    "  score_id BIGINT NOT NULL,"
    "  PRIMARY KEY (board, time_range, player));"
    "CREATE INDEX best_in_range_by_rank ON best_in_range (board, time_range, score_key DESC, at, score_id)"
    "  INCLUDE (player);"
    "CREATE INDEX best_in_range_by_age ON best_in_range (time_range, at);"
    "CREATE INDEX scores_by_player ON scores (board, player, at) INCLUDE (score_key);"
    "INSERT INTO best_in_range SELECT b.board, r.id, b.player, b.score_key, b.at, b.score_id FROM best_ever b, time_ranges r;"
    "DROP TRIGGER scores_keep_best ON scores;"
    "DROP FUNCTION tolvik_keep_best();"
    "DROP TABLE best_ever;"
    "DROP TABLE best_in_hour;"
    "DROP INDEX scores_by_bucket;"
    "DROP INDEX scores_by_rank;"
    "CREATE FUNCTION tolvik_keep_best() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    "  PERFORM pg_advisory_xact_lock_shared(7592017340);"
    "  INSERT INTO best_in_range AS b SELECT NEW.board, r.id, NEW.player, NEW.score_key, NEW.at, NEW.id"
    "    FROM time_ranges r WHERE NEW.at >= r.since"
    "    ON CONFLICT (board, time_range, player) DO UPDATE"
    "    SET score_key = EXCLUDED.score_key, at = EXCLUDED.at, score_id = EXCLUDED.score_id"
    "    WHERE EXCLUDED.score_key > b.score_key OR (EXCLUDED.score_key = b.score_key AND EXCLUDED.at < b.at);"
    "  RETURN NULL;"
    "END $$;"
    "CREATE TRIGGER scores_keep_best AFTER INSERT ON scores FOR EACH ROW EXECUTE FUNCTION tolvik_keep_best();"
    // Each row the range has passed takes the player's best score since then, or goes.
    "CREATE FUNCTION tolvik_advance_range(range_id INTEGER, new_since BIGINT) RETURNS void LANGUAGE plpgsql AS $$ BEGIN"
    "  PERFORM pg_advisory_xact_lock(7592017340);"
    "  UPDATE time_ranges SET since = new_since WHERE id = range_id AND since < new_since;"
    "  IF NOT FOUND THEN RETURN; END IF;"
    "  UPDATE best_in_range b SET (score_key, at, score_id) = (SELECT s.score_key, s.at, s.id FROM scores s"
    "      WHERE s.board = b.board AND s.player = b.player AND s.at >= new_since"
    "      ORDER BY s.score_key DESC, s.at, s.id LIMIT 1)"
    "    WHERE b.time_range = range_id AND b.at < new_since AND EXISTS (SELECT 1 FROM scores s"
    "      WHERE s.board = b.board AND s.player = b.player AND s.at >= new_since);"
    "  DELETE FROM best_in_range WHERE time_range = range_id AND at < new_since;"
    "END $$;",
    // The look-alike key of each name (filled in by the server, which has the rules).
    "ALTER TABLE players ADD COLUMN skeleton TEXT; CREATE INDEX players_by_skeleton ON players (skeleton);",
    // Every server sharing the database hears of each change to a board on the
    // channel tolvik_boards (at commit), so the replies it keeps stay right:
    // the board's name for a new score, an empty name for a player (whose name
    // shows on every board).
    "CREATE FUNCTION tolvik_notify_board() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    "  PERFORM pg_notify('tolvik_boards', NEW.board);"
    "  RETURN NULL;"
    "END $$;"
    "CREATE TRIGGER scores_notify AFTER INSERT ON scores FOR EACH ROW EXECUTE FUNCTION tolvik_notify_board();"
    "CREATE FUNCTION tolvik_notify_all() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    "  PERFORM pg_notify('tolvik_boards', '');"
    "  RETURN NULL;"
    "END $$;"
    "CREATE TRIGGER players_notify AFTER INSERT OR UPDATE ON players FOR EACH ROW EXECUTE FUNCTION tolvik_notify_all();",
};

constexpr const char* noConnection = "no connection to the database";

// The channel of tolvik_notify_board.
constexpr const char* listenBoards = "LISTEN tolvik_boards";
// Seconds between attempts to listen again after the link to the database failed.
constexpr int relistenSeconds = 1;

// The advisory lock that serialises schema upgrades of servers starting together.
constexpr const char* lockSchema = "SELECT pg_advisory_xact_lock(7592017339)";

struct Prepared {
    const char* name;
    const char* sql;
};
constexpr Prepared statements[] = {
    // Each writing command notes its package in the same statement, so the
    // note and the write are kept or lost together: a command retried after a
    // commit whose reply was lost is then a replay, not stored twice.
    // Nothing is stored (nor noted) when another player's name looks the same.
    {"register",
        "WITH taken AS (SELECT 1 FROM players WHERE skeleton = $6::text AND mail <> $1::text LIMIT 1), "
        "noted AS (INSERT INTO seen_packages AS s (mail, salt, at) SELECT $1::text, $3::bigint, $4::bigint "
        "  WHERE NOT EXISTS (SELECT 1 FROM taken) "
        "  ON CONFLICT (mail, salt) DO UPDATE SET at = EXCLUDED.at WHERE s.at <= $5::bigint RETURNING 1), "
        "registered AS (INSERT INTO players (mail, name, created, skeleton) "
        "  SELECT $1::text, $2::text, $4::bigint, $6::text FROM noted "
        "  ON CONFLICT (mail) DO UPDATE SET name = EXCLUDED.name, skeleton = EXCLUDED.skeleton RETURNING 1) "
        "SELECT (SELECT count(*) FROM noted), (SELECT count(*) FROM taken)"},
    {"add",
        "WITH player AS (SELECT id FROM players WHERE mail = $3::text), "
        "noted AS (INSERT INTO seen_packages AS s (mail, salt, at) SELECT $3::text, $4::bigint, $5::bigint FROM player "
        "  ON CONFLICT (mail, salt) DO UPDATE SET at = EXCLUDED.at WHERE s.at <= $7::bigint RETURNING 1), "
        "added AS (INSERT INTO scores (board, player, score_key, at, bucket) "
        "  SELECT $1::text, player.id, $2::bigint, $5::bigint, $6::bigint FROM player, noted RETURNING 1) "
        "SELECT (SELECT count(*) FROM player), (SELECT count(*) FROM noted)"},
    {"top", PostgresScoreStore::boardQuery},
    {"advance_range", "SELECT tolvik_advance_range($1, $2)"},
    {"prune_packages", "DELETE FROM seen_packages WHERE at <= $1"},
    {"count", "SELECT (SELECT count(*) FROM scores), (SELECT count(*) FROM players)"},
};

class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(result_); }

    bool is(ExecStatusType status) const { return PQresultStatus(result_) == status; }
    const char* error() const { return result_ ? PQresultErrorMessage(result_) : noConnection; }
    int rows() const { return PQntuples(result_); }
    int64_t integer(int row, int column) const { return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10); }
    std::string text(int row, int column) const
    {
        return std::string(PQgetvalue(result_, row, column), static_cast<size_t>(PQgetlength(result_, row, column)));
    }

private:
    PGresult* result_;
};

} // namespace

class PostgresConnection {
public:
    PostgresConnection() = default;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;
    ~PostgresConnection() { PQfinish(connection_); }

    bool open(const std::string& uri, std::string& message)
    {
        connection_ = PQconnectdb(uri.c_str());
        if (PQstatus(connection_) != CONNECTION_OK) {
            message = PQerrorMessage(connection_);
            return false;
        }
        return true;
    }

    // Runs the schema steps up to version target (all of them when it is 0).
    bool upgradeSchema(std::string& message, int64_t target = 0)
    {
        if (!run("SET client_min_messages TO warning", message) || !run("BEGIN", message) || !run(lockSchema, message)
            || !run("CREATE TABLE IF NOT EXISTS tolvik_schema (version INTEGER NOT NULL)", message))
            return rollBack();
        Result version(PQexec(connection_, "SELECT version FROM tolvik_schema"));
        if (!version.is(PGRES_TUPLES_OK))
            return rollBack(message);
        const int64_t current = version.rows() ? version.integer(0, 0) : 0;
        const auto all = static_cast<int64_t>(std::size(schemaSteps));
        const int64_t known = target > 0 && target < all ? target : all;
        if (current > known) {
            message = "the database has a newer schema (version " + std::to_string(current) + ") than this server";
            return rollBack();
        }
        for (int64_t step = current; step < known; ++step)
            if (!run(schemaSteps[step], message))
                return rollBack();
        if (known == all && !fillSkeletons(message))
            return rollBack();
        const std::string setVersion = "DELETE FROM tolvik_schema; INSERT INTO tolvik_schema VALUES ("
            + std::to_string(known) + ")";
        if (!run(setVersion.c_str(), message) || !run("COMMIT", message))
            return rollBack();
        return true;
    }

    bool prepareStatements()
    {
        for (const Prepared& statement : statements) {
            Result result(PQprepare(connection_, statement.name, statement.sql, 0, nullptr));
            if (!result.is(PGRES_COMMAND_OK))
                return false;
        }
        return true;
    }

    // Runs a prepared statement with text parameters.
    template <size_t N>
    PGresult* execute(const char* name, const std::array<std::string, N>& values)
    {
        std::array<const char*, N> pointers{};
        std::array<int, N> lengths{};
        for (size_t i = 0; i < N; ++i) {
            pointers[i] = values[i].c_str();
            lengths[i] = static_cast<int>(values[i].size());
        }
        return PQexecPrepared(connection_, name, static_cast<int>(N), pointers.data(), lengths.data(), nullptr, 0);
    }

    bool isBroken() const { return PQstatus(connection_) != CONNECTION_OK; }

private:
    // Keys the names stored without a look-alike key (by an older server).
    bool fillSkeletons(std::string& message)
    {
        const Result unkeyed(PQexec(connection_, "SELECT id, name FROM players WHERE skeleton IS NULL"));
        if (!unkeyed.is(PGRES_TUPLES_OK)) {
            message = PQerrorMessage(connection_);
            return false;
        }
        for (int row = 0; row < unkeyed.rows(); ++row) {
            const std::string id = unkeyed.text(row, 0);
            const std::string skeleton = playerNameSkeleton(unkeyed.text(row, 1));
            const std::array<const char*, 2> values = {id.c_str(), skeleton.c_str()};
            const Result keyed(PQexecParams(connection_, "UPDATE players SET skeleton = $2 WHERE id = $1::bigint", 2,
                nullptr, values.data(), nullptr, nullptr, 0));
            if (!keyed.is(PGRES_COMMAND_OK)) {
                message = PQerrorMessage(connection_);
                return false;
            }
        }
        return true;
    }

    bool run(const char* sql, std::string& message)
    {
        Result result(PQexec(connection_, sql));
        if (result.is(PGRES_COMMAND_OK) || result.is(PGRES_TUPLES_OK))
            return true;
        message = PQerrorMessage(connection_);
        return false;
    }
    bool rollBack()
    {
        Result(PQexec(connection_, "ROLLBACK"));
        return false;
    }
    bool rollBack(std::string& message)
    {
        message = PQerrorMessage(connection_);
        return rollBack();
    }

    PGconn* connection_ = nullptr;
};

namespace {

std::string number(int64_t value)
{
    return std::to_string(value);
}

// Runs a prepared statement on a leased connection. A connection whose link
// failed (the database restarted, say) is dropped, and the statement runs once
// more on a fresh one; only then is the failure the caller's.
template <size_t N>
PGresult* runOn(ConnectionPool<PostgresConnection>::Lease& connection, const char* name,
    const std::array<std::string, N>& values)
{
    PGresult* result = connection->execute(name, values);
    if (!connection->isBroken())
        return result;
    PQclear(result);
    connection.markBroken();
    if (!connection.renew())
        return nullptr;
    result = connection->execute(name, values);
    if (connection->isBroken())
        connection.markBroken();
    return result;
}

// Deletes the notes of packages older than the replay window, when due.
void prunePackages(ConnectionPool<PostgresConnection>::Lease& connection, int64_t now, bool due)
{
    if (due)
        Result(runOn<1>(connection, "prune_packages", {number(now - packageMemorySeconds)}));
}

} // namespace

// Listens on a connection of its own, on a thread of its own, for the
// changes every server makes to the boards, and tells its sink. When the link
// fails it tells the sink that every board may have changed, and listens again.
class ChangeListener {
public:
    ChangeListener(const std::string& uri, ScoreStore::ChangeSink changed) : uri_(uri), changed_(std::move(changed))
    {
        if (pipe(wake_) == 0)
            thread_ = std::thread([this] { listen(); });
    }
    ~ChangeListener()
    {
        if (thread_.joinable()) {
            const char stop = 0;
            [[maybe_unused]] const ssize_t written = write(wake_[1], &stop, 1);
            thread_.join();
        }
        close(wake_[0]);
        close(wake_[1]);
    }
    ChangeListener(const ChangeListener&) = delete;
    ChangeListener& operator=(const ChangeListener&) = delete;

private:
    // Waits for the socket to be readable or for the stop; false on the stop or after timeoutMs.
    bool waitFor(int socket, int timeoutMs) const
    {
        pollfd watched[2] = {{wake_[0], POLLIN, 0}, {socket, POLLIN, 0}};
        const int ready = poll(watched, socket < 0 ? 1 : 2, timeoutMs);
        return ready > 0 && !(watched[0].revents & POLLIN);
    }
    bool stopped() const
    {
        pollfd wake{wake_[0], POLLIN, 0};
        return poll(&wake, 1, 0) > 0;
    }

    void listen()
    {
        while (!stopped()) {
            PGconn* connection = PQconnectdb(uri_.c_str());
            if (PQstatus(connection) == CONNECTION_OK && Result(PQexec(connection, listenBoards)).is(PGRES_COMMAND_OK)) {
                changed_({}); // what changed before the listening began
                while (waitFor(PQsocket(connection), -1) && PQconsumeInput(connection))
                    while (PGnotify* notice = PQnotifies(connection)) {
                        changed_(notice->extra ? notice->extra : "");
                        PQfreemem(notice);
                    }
            }
            PQfinish(connection);
            changed_({});
            waitFor(-1, relistenSeconds * 1000);
        }
    }

    const std::string uri_;
    const ScoreStore::ChangeSink changed_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

PostgresScoreStore::PostgresScoreStore(const std::string& uri, int connections)
    : uri_(uri)
    , pool_([this]() -> std::unique_ptr<PostgresConnection> {
        auto connection = std::make_unique<PostgresConnection>();
        std::string ignored;
        if (!connection->open(uri_, ignored) || !connection->prepareStatements())
            return nullptr;
        return connection;
    }, connections)
{
}

PostgresScoreStore::~PostgresScoreStore() = default;

void PostgresScoreStore::watchChanges(ChangeSink changed)
{
    listener_.reset();
    if (changed)
        listener_ = std::make_unique<ChangeListener>(uri_, std::move(changed));
}

StoreCounts PostgresScoreStore::counts() const
{
    return {pool_.waits(), errorCount()};
}

template <class Outcome>
Outcome PostgresScoreStore::failed(const char* operation, const char* error, Outcome outcome)
{
    noteError(operation, error);
    return outcome;
}

bool PostgresScoreStore::upgradeOnly(const std::string& uri, int version, std::string& message)
{
    PostgresConnection connection;
    return connection.open(uri, message) && connection.upgradeSchema(message, version);
}

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::open(const std::string& uri, std::string& message, int connections)
{
    PostgresConnection first;
    if (!first.open(uri, message) || !first.upgradeSchema(message)) {
        message = "PostgreSQL: " + message;
        return nullptr;
    }
    std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(uri, connections));
    if (!store->pool_.acquire()) {
        message = "PostgreSQL: cannot prepare the statements";
        return nullptr;
    }
    return store;
}

ScoreStore::RegisterResult PostgresScoreStore::registerPlayer(
    std::string_view mail, std::string_view name, uint32_t salt, int64_t at)
{
    auto connection = pool_.acquire();
    if (!connection)
        return failed("register", noConnection, RegisterResult::Failed);
    prunePackages(connection, at, packagePruneDue(at));
    const Result result(runOn<6>(connection, "register",
        {std::string(mail), std::string(name), number(salt), number(at), number(at - packageMemorySeconds),
            playerNameSkeleton(name)}));
    if (!result.is(PGRES_TUPLES_OK) || result.rows() != 1)
        return failed("register", result.error(), RegisterResult::Failed);
    if (result.integer(0, 1) != 0)
        return RegisterResult::NameTaken;
    return result.integer(0, 0) == 1 ? RegisterResult::Registered : RegisterResult::Replayed;
}

ScoreStore::AddResult PostgresScoreStore::addScore(
    std::string_view board, uint64_t score, std::string_view mail, uint32_t salt, int64_t at)
{
    auto connection = pool_.acquire();
    if (!connection)
        return failed("add", noConnection, AddResult::Failed);
    prunePackages(connection, at, packagePruneDue(at));
    const Result result(runOn<7>(connection, "add",
        {std::string(board), number(scoreKeyOf(score)), std::string(mail), number(salt), number(at),
            number(at / secondsPerBucket), number(at - packageMemorySeconds)}));
    if (!result.is(PGRES_TUPLES_OK) || result.rows() != 1)
        return failed("add", result.error(), AddResult::Failed);
    if (result.integer(0, 0) == 0)
        return AddResult::UnknownPlayer;
    return result.integer(0, 1) == 1 ? AddResult::Added : AddResult::Replayed;
}

bool PostgresScoreStore::advanceRange(TimeRange range, int64_t since)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const Result result(runOn<2>(connection, "advance_range", {number(static_cast<int64_t>(range)), number(since)}));
    return result.is(PGRES_TUPLES_OK) || failed("advance_range", result.error(), false);
}

bool PostgresScoreStore::topScores(const ScoreQuery& query, std::vector<ScoreRow>& out)
{
    out.clear();
    keepRangeCurrent(query.range, query.now);
    auto connection = pool_.acquire();
    if (!connection)
        return failed("fetch", noConnection, false);
    const Result result(runOn<4>(connection, "top",
        {std::string(query.board), number(static_cast<int64_t>(query.range)), number(query.limit),
            number(query.offset)}));
    if (!result.is(PGRES_TUPLES_OK))
        return failed("fetch", result.error(), false);
    for (int row = 0; row < result.rows(); ++row)
        out.push_back({scoreOfKey(result.integer(row, 0)), result.integer(row, 1), result.text(row, 2)});
    return true;
}

bool PostgresScoreStore::count(int64_t& scores, int64_t& players)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const Result result(runOn<0>(connection, "count", {}));
    if (!result.is(PGRES_TUPLES_OK) || result.rows() != 1)
        return false;
    scores = result.integer(0, 0);
    players = result.integer(0, 1);
    return true;
}

} // namespace JX
