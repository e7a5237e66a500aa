#include "server/PostgresScoreStore.h"

#include <libpq-fe.h>

#include <array>
#include <cstdlib>
#include <cstring>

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
};

// The advisory lock that serialises schema upgrades of servers starting together.
constexpr const char* lockSchema = "SELECT pg_advisory_xact_lock(7592017339)";

struct Prepared {
    const char* name;
    const char* sql;
};
constexpr Prepared statements[] = {
    {"register",
        "INSERT INTO players (mail, name, created) VALUES ($1, $2, $3) "
        "ON CONFLICT (mail) DO UPDATE SET name = EXCLUDED.name"},
    {"add",
        "INSERT INTO scores (board, player, score_key, at, bucket) "
        "SELECT $1, id, $2, $3, $4 FROM players WHERE mail = $5"},
    {"top_all_time",
        "SELECT b.score_key, b.at, p.name FROM best_ever b JOIN players p ON p.id = b.player "
        "WHERE b.board = $1 ORDER BY b.score_key DESC, b.at, b.score_id LIMIT $2 OFFSET $3"},
    // Each player's best row in the range: of the first hour, which is only
    // partly in the range, from its own rows; of every later hour, from the
    // best players of the hour (a few index seeks per hour). Each hour brings
    // the best of offset + limit players, so every player of the window is
    // among them with their best row.
    {"top_in_range",
        "WITH candidates AS ("
        "  SELECT s.player, s.score_key, s.at, s.id FROM scores s "
        "  WHERE s.board = $1 AND s.bucket = $2 AND s.at BETWEEN $4 AND $5 "
        "  UNION ALL "
        "  SELECT t.player, t.score_key, t.at, t.score_id FROM generate_series($2::bigint + 1, $3::bigint) AS h(bucket) "
        "  CROSS JOIN LATERAL (SELECT b.player, b.score_key, b.at, b.score_id FROM best_in_hour b "
        "    WHERE b.board = $1 AND b.bucket = h.bucket AND b.at BETWEEN $4 AND $5 "
        "    ORDER BY b.score_key DESC, b.at, b.score_id LIMIT $6) t), "
        "best AS (SELECT DISTINCT ON (player) player, score_key, at, id FROM candidates "
        "  ORDER BY player, score_key DESC, at, id) "
        "SELECT best.score_key, best.at, p.name FROM best JOIN players p ON p.id = best.player "
        "ORDER BY best.score_key DESC, best.at, best.id LIMIT $7 OFFSET $8"},
    {"player_exists", "SELECT 1 FROM players WHERE mail = $1"},
    {"note_package",
        "INSERT INTO seen_packages (mail, salt, at) VALUES ($1, $2, $3) "
        "ON CONFLICT (mail, salt) DO UPDATE SET at = EXCLUDED.at WHERE seen_packages.at <= $4"},
    {"prune_packages", "DELETE FROM seen_packages WHERE at <= $1"},
    {"forget_package", "DELETE FROM seen_packages WHERE mail = $1 AND salt = $2"},
    {"count", "SELECT (SELECT count(*) FROM scores), (SELECT count(*) FROM players)"},
};

class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(result_); }

    bool is(ExecStatusType status) const { return PQresultStatus(result_) == status; }
    int rows() const { return PQntuples(result_); }
    int64_t integer(int row, int column) const { return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10); }
    std::string text(int row, int column) const
    {
        return std::string(PQgetvalue(result_, row, column), static_cast<size_t>(PQgetlength(result_, row, column)));
    }
    const char* changedRows() const { return PQcmdTuples(result_); }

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

    bool upgradeSchema(std::string& message)
    {
        if (!run("SET client_min_messages TO warning", message) || !run("BEGIN", message) || !run(lockSchema, message)
            || !run("CREATE TABLE IF NOT EXISTS tolvik_schema (version INTEGER NOT NULL)", message))
            return rollBack();
        Result version(PQexec(connection_, "SELECT version FROM tolvik_schema"));
        if (!version.is(PGRES_TUPLES_OK))
            return rollBack(message);
        const int64_t current = version.rows() ? version.integer(0, 0) : 0;
        const int64_t known = std::size(schemaSteps);
        if (current > known) {
            message = "the database has a newer schema (version " + std::to_string(current) + ") than this server";
            return rollBack();
        }
        for (int64_t step = current; step < known; ++step)
            if (!run(schemaSteps[step], message))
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

} // namespace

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

bool PostgresScoreStore::registerPlayer(std::string_view mail, std::string_view name, int64_t now)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const Result result(runOn<3>(connection, "register", {std::string(mail), std::string(name), number(now)}));
    return result.is(PGRES_COMMAND_OK);
}

ScoreStore::AddResult PostgresScoreStore::addScore(std::string_view board, uint64_t score, std::string_view mail, int64_t at)
{
    auto connection = pool_.acquire();
    if (!connection)
        return AddResult::Failed;
    const Result result(runOn<5>(connection, "add",
        {std::string(board), number(scoreKeyOf(score)), number(at), number(at / secondsPerBucket), std::string(mail)}));
    if (!result.is(PGRES_COMMAND_OK))
        return AddResult::Failed;
    return std::strcmp(result.changedRows(), "1") == 0 ? AddResult::Added : AddResult::UnknownPlayer;
}

ScoreStore::PackageResult PostgresScoreStore::notePackage(std::string_view mail, uint32_t salt, bool playerNeeded, int64_t now)
{
    auto connection = pool_.acquire();
    if (!connection)
        return PackageResult::Failed;
    const std::string forgotten = number(now - packageMemorySeconds);
    if (packagePruneDue(now))
        Result(runOn<1>(connection, "prune_packages", {forgotten}));
    if (playerNeeded) {
        const Result exists(runOn<1>(connection, "player_exists", {std::string(mail)}));
        if (!exists.is(PGRES_TUPLES_OK))
            return PackageResult::Failed;
        if (exists.rows() == 0)
            return PackageResult::UnknownPlayer;
    }
    const Result result(runOn<4>(connection, "note_package", {std::string(mail), number(salt), number(now), forgotten}));
    if (!result.is(PGRES_COMMAND_OK))
        return PackageResult::Failed;
    return std::strcmp(result.changedRows(), "1") == 0 ? PackageResult::Fresh : PackageResult::Replayed;
}

bool PostgresScoreStore::forgetPackage(std::string_view mail, uint32_t salt)
{
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    return Result(runOn<2>(connection, "forget_package", {std::string(mail), number(salt)})).is(PGRES_COMMAND_OK);
}

bool PostgresScoreStore::topScores(const ScoreQuery& query, std::vector<ScoreRow>& out)
{
    out.clear();
    auto connection = pool_.acquire();
    if (!connection)
        return false;
    const std::string board(query.board);
    PGresult* raw = query.since == 0
        ? runOn<3>(connection, "top_all_time", {board, number(query.limit), number(query.offset)})
        : runOn<8>(connection, "top_in_range",
            {board, number(query.since / secondsPerBucket), number(query.until / secondsPerBucket),
                number(query.since), number(query.until), number(int64_t{query.offset} + query.limit),
                number(query.limit), number(query.offset)});
    const Result result(raw);
    if (!result.is(PGRES_TUPLES_OK))
        return false;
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
