/*
 * Serves cached replies and uses version numbers to avoid keeping stale ones. On a miss, find
 * hands out the board's version; the caller reads the store and builds the reply, and put keeps it
 * only if no drop has changed that version in the meantime.
 */
#include "server/ScoreCache.h"

#include <algorithm>

namespace JX {

uint64_t ScoreCache::versionOf(const std::string& board) const
{
    const auto found = boardVersions_.find(board);
    // A board's version is the later of its own last drop and the last drop of all boards; a board
    // never dropped has allVersion_ alone.
    return found == boardVersions_.end() ? allVersion_ : std::max(allVersion_, found->second);
}

bool ScoreCache::find(const Key& key, int64_t now, std::string& reply, uint64_t& version)
{
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found != entries_.end() && (key.range == TimeRange::AllTime || now - found->second.readAt < rangedSeconds)) {
        reply = found->second.reply;
        hits_.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    version = versionOf(key.board);
    misses_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void ScoreCache::put(const Key& key, int64_t now, std::string reply, uint64_t version)
{
    std::lock_guard lock(mutex_);
    // A score added while its rows were read may be missing from the reply.
    if (versionOf(key.board) != version)
        return;
    if (entries_.size() >= maxEntries)
        entries_.clear();
    entries_[key] = {std::move(reply), now};
}

void ScoreCache::dropBoard(const std::string& board)
{
    std::lock_guard lock(mutex_);
    if (boardVersions_.size() >= maxEntries) {
        // Board names come from clients: forget them all rather than grow.
        boardVersions_.clear();
        allVersion_ = ++changes_;
        entries_.clear();
        return;
    }
    boardVersions_[board] = ++changes_;
    // AllTime and start 0 are the lowest values of their fields, so this key sorts before every
    // entry of the board, and the loop erases entries until it meets another board.
    for (auto it = entries_.lower_bound(Key{board, TimeRange::AllTime, 0, 0, {}});
         it != entries_.end() && it->first.board == board;)
        it = entries_.erase(it);
}

void ScoreCache::dropAll()
{
    std::lock_guard lock(mutex_);
    allVersion_ = ++changes_;
    entries_.clear();
}

} // namespace JX
