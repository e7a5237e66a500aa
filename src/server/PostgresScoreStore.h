// PostgresScoreStore: the score store in a PostgreSQL database (libpq), for a
// deployment where several server processes on several machines share one
// database. Each worker thread leases its own connection with its own prepared
// statements; a listener hears of the changes the other servers make. Owned by the server.
#pragma once

#include "server/ConnectionPool.h"
#include "server/ScoreStore.h"

namespace JX {

class PostgresConnection;
class ChangeListener;

class PostgresScoreStore final : public ScoreStore {
public:
    // Connects with a libpq connection URI and brings the schema up to date
    // (under an advisory lock, so servers starting together upgrade once);
    // null with a message on failure.
    static std::unique_ptr<PostgresScoreStore> open(
        const std::string& uri, std::string& message, int connections = defaultDatabaseConnections);
    ~PostgresScoreStore() override;
    // Brings the schema up to version and no further (see upgradeScoreSchema).
    static bool upgradeOnly(const std::string& uri, int version, std::string& message);

    RegisterResult registerPlayer(std::string_view mail, std::string_view name, uint32_t salt, int64_t at) override;
    AddResult addScore(std::string_view board, uint64_t score, std::string_view mail, uint32_t salt, int64_t at) override;
    bool topScores(const ScoreQuery& query, std::vector<ScoreRow>& out) override;
    bool count(int64_t& scores, int64_t& players) override;
    // Listens for the changes of every server on the database (NOTIFY) and tells changed.
    void watchChanges(ChangeSink changed) override;
    StoreCounts counts() const override;

    // The query of every fetch and board page (board, time range, limit,
    // offset): one range scan of an index, whatever the range and offset.
    static constexpr const char* boardQuery
        = "SELECT b.score_key, b.at, (SELECT p.name FROM players p WHERE p.id = b.player) FROM best_in_range b "
          "WHERE b.board = $1 AND b.time_range = $2 ORDER BY b.score_key DESC, b.at, b.score_id LIMIT $3 OFFSET $4";

private:
    PostgresScoreStore(const std::string& uri, int connections);
    bool advanceRange(TimeRange range, int64_t since) override;
    // Notes the failure of operation with the database's message; outcome.
    template <class Outcome>
    Outcome failed(const char* operation, const char* error, Outcome outcome);

    std::string uri_;
    ConnectionPool<PostgresConnection> pool_;
    std::unique_ptr<ChangeListener> listener_;
};

} // namespace JX
