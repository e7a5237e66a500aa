// SqliteScoreStore: the score store in one SQLite file (write-ahead log),
// created on first start. Each worker thread leases its own connection with its
// own prepared statements; SQLite serialises the writers. Owned by the server.
#pragma once

#include "server/ConnectionPool.h"
#include "server/ReaderGate.h"
#include "server/ScoreStore.h"

namespace JX {

class SqliteConnection;

class SqliteScoreStore final : public ScoreStore {
public:
    // Opens (creating when missing) the file and brings its schema up to date;
    // null with a message on failure.
    static std::unique_ptr<SqliteScoreStore> open(
        const std::string& path, std::string& message, int connections = defaultDatabaseConnections);
    ~SqliteScoreStore() override;

    bool registerPlayer(std::string_view mail, std::string_view name, int64_t now) override;
    AddResult addScore(std::string_view board, uint64_t score, std::string_view mail, int64_t at) override;
    PackageResult notePackage(std::string_view mail, uint32_t salt, bool playerNeeded, int64_t now) override;
    bool forgetPackage(std::string_view mail, uint32_t salt) override;
    bool topScores(const ScoreQuery& query, std::vector<ScoreRow>& out) override;
    bool count(int64_t& scores, int64_t& players) override;

private:
    SqliteScoreStore(const std::string& path, int connections);

    std::string path_;
    // Fetches read under it shared; a writer takes it alone to empty the write-ahead log.
    ReaderGate readerGate_;
    ConnectionPool<SqliteConnection> pool_;
};

} // namespace JX
