// ScoreStore: where the score server keeps players and scores. One interface
// with an SQLite and a PostgreSQL back-end; the server owns one store and
// calls it from all its worker threads at once.
#pragma once

#include "server/ScoreCommand.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace JX {

// Which rows a fetch asks for: a table's rows of a time range ending now, best
// first, skipping offset rows. Every such read is one index range scan.
struct ScoreQuery {
    std::string_view board;
    TimeRange range = TimeRange::AllTime;
    int64_t now = 0;
    int offset = 0;
    int limit = 25;
};

struct ScoreRow {
    uint64_t score = 0;
    int64_t date = 0; // seconds since 1970
    std::string name;
};

// What a store counts for the operator.
struct StoreCounts {
    uint64_t poolWaits = 0; // requests that waited for a database connection
    uint64_t errors = 0; // database operations that failed
};

class ScoreStore {
public:
    // Told of each failure of the database: what was being done and the database's message.
    using ErrorSink = std::function<void(std::string_view operation, std::string_view error)>;
    // Told of the board whose scores another process changed; an empty board means all boards.
    using ChangeSink = std::function<void(std::string_view board)>;

    // What became of a register or add package. Replayed: its (mail, salt)
    // arrived within packageMemorySeconds before, and nothing was stored.
    enum class AddResult { Added, Replayed, UnknownPlayer, Failed };
    // NameTaken: another player's name has the same look-alike skeleton; nothing was stored.
    enum class RegisterResult { Registered, Replayed, NameTaken, Failed };

    virtual ~ScoreStore() = default;

    // Creates or renames the player of mail and notes the package (mail, salt)
    // as arrived at at, in one transaction: both are kept or neither. The
    // name's look-alike key (playerNameSkeleton) is kept with the player; a
    // name whose key another player's name has is NameTaken.
    virtual RegisterResult registerPlayer(std::string_view mail, std::string_view name, uint32_t salt, int64_t at) = 0;
    // Stores a score of the player of mail, dated at, and notes the package
    // the same way; an unknown player's package is not noted.
    virtual AddResult addScore(std::string_view board, uint64_t score, std::string_view mail, uint32_t salt, int64_t at) = 0;
    // The rows a query asks for, best first (higher score, then earlier date,
    // then earlier submission), each player once with their best of the
    // range; false when the database failed.
    virtual bool topScores(const ScoreQuery& query, std::vector<ScoreRow>& out) = 0;
    // The number of stored scores and players (for tests and the operator).
    virtual bool count(int64_t& scores, int64_t& players) = 0;

    // Set before the store is used from several threads.
    void onError(ErrorSink sink) { errorSink_ = std::move(sink); }
    // A database several servers share reports the changes the others make
    // (on a thread of its own) until called again with an empty sink; a store
    // only this process writes never calls it.
    virtual void watchChanges(ChangeSink) {}
    virtual StoreCounts counts() const { return {0, errorCount()}; }

protected:
    // Counts a failure of the database and tells the error sink.
    void noteError(std::string_view operation, std::string_view error);
    uint64_t errorCount() const { return errors_.load(std::memory_order_relaxed); }

    // True at most once per packagePruneSeconds, for the caller that should prune.
    bool packagePruneDue(int64_t now);
    // Before a read of range at now: moves the range's kept rows up to now
    // (advanceRange) unless that was done for this second; one thread at a
    // time, the others wait for it. When the database cannot be written (a
    // full disk, say), the range stays where it was last moved, the read goes
    // on, and the next read tries again.
    void keepRangeCurrent(TimeRange range, int64_t now);

private:
    // Drops from the kept best rows of a moving range every row dated before
    // since, putting in its place the player's best row dated since then.
    virtual bool advanceRange(TimeRange range, int64_t since) = 0;

    ErrorSink errorSink_;
    std::atomic<uint64_t> errors_{0};
    std::atomic<int64_t> lastPackagePrune_{0};
    std::mutex rangeMutex_;
    // The time each moving range (the week, the day) was last brought up to.
    std::atomic<int64_t> rangeCurrentAt_[2] = {0, 0};
};

// The database connections a store holds open at most, unless told otherwise.
inline constexpr int defaultDatabaseConnections = 16;

// Opens the store a database option names: "postgresql://…" or "postgres://…"
// for PostgreSQL, anything else as an SQLite file, with at most connections
// open to it. The schema is created or upgraded on opening. Null with a
// message when that fails.
std::unique_ptr<ScoreStore> openScoreStore(
    const std::string& database, std::string& message, int connections = defaultDatabaseConnections);

// Brings the schema of the database a database option names up to version
// (the number of upgrade steps) and no further: the schema of an older server,
// for tests of upgrading in place. False with a message on failure.
bool upgradeScoreSchema(const std::string& database, int version, std::string& message);

// Scores are unsigned 64-bit; the databases keep signed 64-bit integers, so the
// stored key flips the top bit, which keeps the order.
inline int64_t scoreKeyOf(uint64_t score)
{
    return static_cast<int64_t>(score ^ (uint64_t{1} << 63));
}
inline uint64_t scoreOfKey(int64_t key)
{
    return static_cast<uint64_t>(key) ^ (uint64_t{1} << 63);
}

// How long a package's (mail, salt) is remembered to refuse its replays.
inline constexpr int64_t packageMemorySeconds = 7 * 86400;
// How often a store prunes the packages it no longer needs to remember.
inline constexpr int64_t packagePruneSeconds = 60;

// The stored hour of a score (a column kept from older schemas).
inline constexpr int64_t secondsPerBucket = 3600;

// The length of a moving time range; 0 for all time.
int64_t rangeSeconds(TimeRange range);

} // namespace JX
