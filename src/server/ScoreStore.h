// ScoreStore: where the score server keeps players and scores. One interface
// with an SQLite and a PostgreSQL back-end; the server owns one store and
// calls it from all its worker threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace JX {

// Which rows a fetch asks for: a table's rows dated from since to until (since
// 0: all rows), best first, skipping offset rows. A ranged fetch costs a few
// index seeks per hour of its range, so ranges are meant to be days or weeks.
struct ScoreQuery {
    std::string_view board;
    int64_t since = 0;
    int64_t until = 0;
    int offset = 0;
    int limit = 25;
};

struct ScoreRow {
    uint64_t score = 0;
    int64_t date = 0; // seconds since 1970
    std::string name;
};

class ScoreStore {
public:
    enum class AddResult { Added, UnknownPlayer, Failed };
    enum class PackageResult { Fresh, Replayed, UnknownPlayer, Failed };

    virtual ~ScoreStore() = default;

    // Creates or renames the player of mail; false when the database failed.
    virtual bool registerPlayer(std::string_view mail, std::string_view name, int64_t now) = 0;
    // Stores a score of the player of mail, dated at.
    virtual AddResult addScore(std::string_view board, uint64_t score, std::string_view mail, int64_t at) = 0;
    // The rows a query asks for, best first (higher score, then earlier date,
    // then earlier submission); false when the database failed.
    virtual bool topScores(const ScoreQuery& query, std::vector<ScoreRow>& out) = 0;
    // Notes that a package of mail with salt arrived at now. Replayed when the
    // same (mail, salt) arrived within packageMemorySeconds before (it is then
    // not noted again); UnknownPlayer, with nothing noted, when playerNeeded and
    // mail is not registered. Notes older than the window are pruned.
    virtual PackageResult notePackage(std::string_view mail, uint32_t salt, bool playerNeeded, int64_t now) = 0;
    // Forgets a noted package whose command could not be stored, so that the game's resend of it
    // is stored rather than refused as seen; false when the database failed.
    virtual bool forgetPackage(std::string_view mail, uint32_t salt) = 0;
    // The number of stored scores and players (for tests and the operator).
    virtual bool count(int64_t& scores, int64_t& players) = 0;

protected:
    // True at most once per packagePruneSeconds, for the caller that should prune.
    bool packagePruneDue(int64_t now);

private:
    std::atomic<int64_t> lastPackagePrune_{0};
};

// The database connections a store holds open at most, unless told otherwise.
inline constexpr int defaultDatabaseConnections = 16;

// Opens the store a database option names: "postgresql://…" or "postgres://…"
// for PostgreSQL, anything else as an SQLite file, with at most connections
// open to it. The schema is created or upgraded on opening. Null with a
// message when that fails.
std::unique_ptr<ScoreStore> openScoreStore(
    const std::string& database, std::string& message, int connections = defaultDatabaseConnections);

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

// Rows of ranged fetches are looked up per hour of their date, which keeps a
// fetch of the last day or week to a few index seeks however large the table.
inline constexpr int64_t secondsPerBucket = 3600;

} // namespace JX
