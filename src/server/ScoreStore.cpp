/*
 * Picks the SQLite or PostgreSQL back-end from the database text, and keeps the parts every store
 * shares: error counting, paced package pruning and moving the week and day windows.
 */
#include "server/ScoreStore.h"

#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

namespace JX {

namespace {

bool namesPostgres(const std::string& database)
{
    // rfind from position 0 can only match at the start, so this is a prefix test.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

} // namespace

std::unique_ptr<ScoreStore> openScoreStore(const std::string& database, std::string& message, int connections)
{
    if (namesPostgres(database))
        return PostgresScoreStore::open(database, message, connections);
    return SqliteScoreStore::open(database, message, connections);
}

bool upgradeScoreSchema(const std::string& database, int version, std::string& message)
{
    if (namesPostgres(database))
        return PostgresScoreStore::upgradeOnly(database, version, message);
    return SqliteScoreStore::upgradeOnly(database, version, message);
}

int64_t rangeSeconds(TimeRange range)
{
    constexpr int64_t day = 86400;
    switch (range) {
    case TimeRange::Week: return 7 * day;
    case TimeRange::Day: return day;
    case TimeRange::AllTime: break;
    }
    return 0;
}

void ScoreStore::noteError(std::string_view operation, std::string_view error)
{
    errors_.fetch_add(1, std::memory_order_relaxed);
    if (errorSink_)
        errorSink_(operation, error);
}

bool ScoreStore::packagePruneDue(int64_t now)
{
    int64_t last = lastPackagePrune_.load();
    // The compare-exchange lets only one of the threads that see pruning due win; the others find
    // last already changed and get false.
    return now - last >= packagePruneSeconds && lastPackagePrune_.compare_exchange_strong(last, now);
}

void ScoreStore::keepRangeCurrent(TimeRange range, int64_t now)
{
    const int64_t seconds = rangeSeconds(range);
    if (seconds == 0)
        return;
    std::atomic<int64_t>& currentAt = rangeCurrentAt_[range == TimeRange::Week ? 0 : 1];
    if (currentAt.load() >= now)
        return;
    const std::lock_guard hold(rangeMutex_);
    // Checked again under the lock, since another thread may have moved the range while this one
    // waited. The time is kept only when advanceRange succeeds, so a failure is retried on the
    // next read. A day read at 100000 keeps rows dated from 13600 on.
    if (currentAt.load() < now && advanceRange(range, now - seconds))
        currentAt = now;
}

} // namespace JX
