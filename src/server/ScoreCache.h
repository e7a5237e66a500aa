// ScoreCache: the replies of recent fetches and board pages, kept per (board,
// time range, first rank, count, view), so that repeated reads of a busy board
// cost neither a database query nor building the reply again. Adding a score
// to a board drops that board's replies; a registration (which may rename a
// player) drops all. Replies of a time range other than all time are kept only
// briefly, since their window moves with the clock. Owned by the request
// handler; any thread (locked).
#pragma once

#include "server/ScoreCommand.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace JX {

// How often the cache answered, for the operator.
struct CacheCounts {
    uint64_t hits = 0;
    uint64_t misses = 0;
};

class ScoreCache {
public:
    struct Key {
        std::string board;
        TimeRange range = TimeRange::AllTime;
        int start = 1;
        int count = 25;
        // How the rows are shown: everything besides the rows that shapes the
        // reply (the kind of reply, a page's language, style and links).
        std::string view;
        bool operator<(const Key& other) const
        {
            return std::tie(board, range, start, count, view)
                < std::tie(other.board, other.range, other.start, other.count, other.view);
        }
    };

    // Seconds the replies of a moving time range are kept.
    static constexpr int64_t rangedSeconds = 5;
    // Entries kept at most; a full cache starts again empty.
    static constexpr size_t maxEntries = 4096;

    // The reply for key at time now, when cached; the board's version otherwise,
    // to hand to put() with the reply built from the rows read from the store.
    bool find(const Key& key, int64_t now, std::string& reply, uint64_t& version);
    // Keeps a reply built at now for key, unless the board changed since version was taken.
    void put(const Key& key, int64_t now, std::string reply, uint64_t version);
    void dropBoard(const std::string& board);
    void dropAll();
    CacheCounts counts() const { return {hits_.load(std::memory_order_relaxed), misses_.load(std::memory_order_relaxed)}; }

private:
    struct Entry {
        std::string reply;
        int64_t readAt = 0;
    };
    uint64_t versionOf(const std::string& board) const;

    std::mutex mutex_;
    std::map<Key, Entry> entries_;
    // The number of the last change of each board and of all boards at once, counted by
    // changes_, so a version never comes back after a change.
    std::unordered_map<std::string, uint64_t> boardVersions_;
    uint64_t allVersion_ = 0;
    uint64_t changes_ = 0;
    std::atomic<uint64_t> hits_{0};
    std::atomic<uint64_t> misses_{0};
};

} // namespace JX
