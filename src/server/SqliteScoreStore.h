// SqliteScoreStore: the score store in one SQLite file (write-ahead log),
// created on first start. Each worker thread leases its own connection with its
// own prepared statements; the writes of concurrent requests are committed
// together, each commit synced. Owned by the server.
#pragma once

#include "server/ConnectionPool.h"
#include "server/ReaderGate.h"
#include "server/ScoreStore.h"

namespace JX {

class SqliteConnection;
class WriteQueue;

class SqliteScoreStore final : public ScoreStore {
public:
    // Opens (creating when missing) the file and brings its schema up to date;
    // null with a message on failure.
    static std::unique_ptr<SqliteScoreStore> open(
        const std::string& path, std::string& message, int connections = defaultDatabaseConnections);
    ~SqliteScoreStore() override;
    // Brings the schema up to version and no further (see upgradeScoreSchema).
    static bool upgradeOnly(const std::string& path, int version, std::string& message);

    RegisterResult registerPlayer(std::string_view mail, std::string_view name, uint32_t salt, int64_t at) override;
    AddResult addScore(std::string_view board, uint64_t score, std::string_view mail, uint32_t salt, int64_t at) override;
    bool topScores(const ScoreQuery& query, std::vector<ScoreRow>& out) override;
    bool count(int64_t& scores, int64_t& players) override;
    StoreCounts counts() const override;

    // The query of every fetch and board page (board, time range, limit,
    // offset): one range scan of an index, whatever the range and offset.
    static constexpr const char* boardQuery
        = "SELECT b.score_key, b.at, (SELECT p.name FROM players p WHERE p.id = b.player) FROM best_in_range b "
          "WHERE b.board = ?1 AND b.time_range = ?2 ORDER BY b.score_key DESC, b.at, b.score_id LIMIT ?3 OFFSET ?4";

private:
    SqliteScoreStore(const std::string& path, int connections);
    bool advanceRange(TimeRange range, int64_t since) override;

    std::string path_;
    // Fetches read under it shared; a writer takes it alone to empty the write-ahead log.
    ReaderGate readerGate_;
    ConnectionPool<SqliteConnection> pool_;
    std::unique_ptr<WriteQueue> writes_;
};

} // namespace JX
