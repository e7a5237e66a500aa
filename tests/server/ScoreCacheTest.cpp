/*
 * Checks a cache of finished score replies keyed by board, time range, first row, row count and
 * view name. The fill and cached helpers follow the fetch sequence: find misses and hands back a
 * version, then put stores the reply together with that version. All-time entries are expected to
 * live until dropBoard for their board or dropAll, and entries of a moving range to expire after
 * rangedSeconds. A put whose version was taken before a drop must not be kept, so a reply read
 * during a change is never served.
 */
#include "server/ScoreCache.h"

#include <gtest/gtest.h>

namespace {

using JX::ScoreCache;
using JX::TimeRange;

// Fixed clock reading in seconds, passed as the at time of find and put; tests move it by adding
// offsets.
constexpr int64_t now = 1'800'000'000;

const std::string someReply = "<scores><name value=\"Ann\"/></scores>";

// Fills the cache for key as a fetch would: looks, then keeps the reply built from what the store gave.
void fill(ScoreCache& cache, const ScoreCache::Key& key, int64_t at = now)
{
    std::string reply;
    uint64_t version = 0;
    // A hit here would mean the key was already cached, and the fatal assertion then returns from
    // the helper before put.
    ASSERT_FALSE(cache.find(key, at, reply, version));
    // The version from the miss goes back unchanged, as a real fetch would pass it after reading
    // the store.
    cache.put(key, at, someReply, version);
}

bool cached(ScoreCache& cache, const ScoreCache::Key& key, int64_t at = now)
{
    std::string reply;
    uint64_t version = 0;
    // A hit that carries any other reply also counts as not cached.
    return cache.find(key, at, reply, version) && reply == someReply;
}

TEST(ScoreCache, KeepsRowsPerBoardRangeAndWindowUntilTheBoardChanges)
{
    ScoreCache cache;
    // The keys below each differ from this one in one field: first row 26, view "page", or another
    // board.
    const ScoreCache::Key casino{"casino", TimeRange::AllTime, 1, 25, "fetch"};
    const ScoreCache::Key casinoDeeper{"casino", TimeRange::AllTime, 26, 25, "fetch"};
    const ScoreCache::Key casinoPage{"casino", TimeRange::AllTime, 1, 25, "page"};
    const ScoreCache::Key other{"ten_minutes", TimeRange::AllTime, 1, 25, "fetch"};
    fill(cache, casino);
    fill(cache, casinoPage);
    fill(cache, other);
    EXPECT_TRUE(cached(cache, casino));
    EXPECT_FALSE(cached(cache, casinoDeeper));
    // An hour after the put, the all-time entry still hits.
    EXPECT_TRUE(cached(cache, casino, now + 3600)) << "all-time rows change only with the board";
    cache.dropBoard("casino");
    EXPECT_FALSE(cached(cache, casino));
    EXPECT_FALSE(cached(cache, casinoPage)) << "a board's change drops every view of it";
    EXPECT_TRUE(cached(cache, other));
    cache.dropAll();
    EXPECT_FALSE(cached(cache, other));
}

TEST(ScoreCache, RowsOfAMovingRangeAreKeptBriefly)
{
    ScoreCache cache;
    const ScoreCache::Key week{"casino", TimeRange::Week, 1, 25, "fetch"};
    fill(cache, week);
    // Trace: put at now, so a lookup at now + rangedSeconds - 1 hits and one at exactly now +
    // rangedSeconds misses; the lifetime ends inclusively at that boundary.
    EXPECT_TRUE(cached(cache, week, now + ScoreCache::rangedSeconds - 1));
    EXPECT_FALSE(cached(cache, week, now + ScoreCache::rangedSeconds));
}

TEST(ScoreCache, RowsReadWhileTheBoardChangedAreNotKept)
{
    ScoreCache cache;
    const ScoreCache::Key casino{"casino", TimeRange::AllTime, 1, 25, "fetch"};
    std::string reply;
    uint64_t version = 0;
    // The version handed back by this miss is the one the put below carries across the drop.
    ASSERT_FALSE(cache.find(casino, now, reply, version));
    cache.dropBoard("casino"); // a score arrives while the store is read
    cache.put(casino, now, someReply, version);
    EXPECT_FALSE(cached(cache, casino));
    // A second miss takes its version before dropAll, the same race through the whole-cache drop.
    ASSERT_FALSE(cache.find(casino, now, reply, version));
    cache.dropAll(); // or a player is renamed
    cache.put(casino, now, someReply, version);
    EXPECT_FALSE(cached(cache, casino));
}

} // namespace
