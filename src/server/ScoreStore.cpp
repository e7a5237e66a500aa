#include "server/ScoreStore.h"

#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

namespace JX {

std::unique_ptr<ScoreStore> openScoreStore(const std::string& database, std::string& message, int connections)
{
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return PostgresScoreStore::open(database, message, connections);
    return SqliteScoreStore::open(database, message, connections);
}

bool ScoreStore::packagePruneDue(int64_t now)
{
    int64_t last = lastPackagePrune_.load();
    return now - last >= packagePruneSeconds && lastPackagePrune_.compare_exchange_strong(last, now);
}

} // namespace JX
