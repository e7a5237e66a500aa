// PostgresScoreStore: the score store in a PostgreSQL database (libpq), for a
// deployment where several server processes on several machines share one
// database. Each worker thread leases its own connection with its own prepared
// statements. Owned by the server.
#pragma once

#include "server/ConnectionPool.h"
#include "server/ScoreStore.h"

namespace JX {

class PostgresConnection;

class PostgresScoreStore final : public ScoreStore {
public:
    // Connects with a libpq connection URI and brings the schema up to date
    // (under an advisory lock, so servers starting together upgrade once);
    // null with a message on failure.
    static std::unique_ptr<PostgresScoreStore> open(
        const std::string& uri, std::string& message, int connections = defaultDatabaseConnections);
    ~PostgresScoreStore() override;

    bool registerPlayer(std::string_view mail, std::string_view name, int64_t now) override;
    AddResult addScore(std::string_view board, uint64_t score, std::string_view mail, int64_t at) override;
    PackageResult notePackage(std::string_view mail, uint32_t salt, bool playerNeeded, int64_t now) override;
    bool forgetPackage(std::string_view mail, uint32_t salt) override;
    bool topScores(const ScoreQuery& query, std::vector<ScoreRow>& out) override;
    bool count(int64_t& scores, int64_t& players) override;

private:
    PostgresScoreStore(const std::string& uri, int connections);

    std::string uri_;
    ConnectionPool<PostgresConnection> pool_;
};

} // namespace JX
