// Leaderboard_Table: one score table of the leaderboards store, with its local
// list of best entries (kept in rank order) and the list last fetched from the
// online score service. Owned by Leaderboards; user-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/TString.h"
#include "online/Leaderboard_Score.h"

#include <cstddef>
#include <cstdint>

namespace JX {

class Leaderboard_Table;
class Leaderboards;

// Dates are seconds since 1970; these two values are markers, not times.
constexpr uint32_t Leaderboard_DateFresh = 0xFFFFFFFFu; // not yet stamped
constexpr uint32_t Leaderboard_DateFixed = 0xFFFFFFFEu; // a default entry: loses every tie, never re-dated

struct Leaderboard_TableEntry {
    Leaderboard_Score score;
    uint32_t date = Leaderboard_DateFresh;
    TString name;
    // Name hash of the name plus name hash of the score written as "%llu".
    uint32_t hash = 0;
    Leaderboard_Table* table = nullptr;
    // An online placeholder row, shown with the game's no-entry text.
    bool filler = false;
};

// The tamper hash of an entry with this name and score.
uint32_t leaderboardEntryHash(const char* name, Leaderboard_Score score);

class Leaderboard_Table {
public:
    using Entries = Array<Leaderboard_TableEntry*, DeletePolicy_Delete>;

    // maxEntries limits the local list (0: no limit); the worst entries drop off its end.
    Leaderboard_Table(Leaderboards* owner, int id, const char* name, const char* onlineName,
        uint32_t scoreType, int nameLength, size_t maxEntries);
    Leaderboard_Table(const Leaderboard_Table&) = delete;
    Leaderboard_Table& operator=(const Leaderboard_Table&) = delete;

    int id() const { return id_; }
    const TString& name() const { return name_; }
    const TString& onlineName() const { return onlineName_; }
    int nameLength() const { return nameLength_; }
    uint32_t scoreType() const { return scoreType_; }
    // Name hash of the name plus name hash of the online name.
    uint32_t key() const { return key_; }
    size_t maxEntries() const { return maxEntries_; }
    Leaderboards* owner() const { return owner_; }

    const Entries& localEntries() const { return local_; }
    const Entries& onlineEntries() const { return online_; }

    // True when a precedes b: a better score, or the same score at an earlier date.
    bool ranksAhead(const Leaderboard_TableEntry& a, const Leaderboard_TableEntry& b) const;
    // The rank (1..) the entry would take in the local list.
    unsigned rankFor(const Leaderboard_TableEntry& entry) const;

    // Gives a fresh entry the current time as its date; other dates stay.
    static void stampDate(Leaderboard_TableEntry& entry);

    // Stores a copy of the entry under the name (cut to the name length, double
    // quotes turned into apostrophes) at its rank. Refuses (0) a date of 0, a
    // zero score, an entry equal in name and score to a stored one, and a rank
    // past the size limit. A fresh date is stamped with the current time first;
    // on success the entry's date becomes 0, so it cannot be added twice.
    // Answers the rank.
    unsigned addEntry(Leaderboard_TableEntry& entry, const char* name);
    // Removes (and deletes) the local entry at rank 1..; false when there is none.
    bool removeLocalAt(unsigned rank);
    // Removes every local entry stored under this name; answers how many went.
    size_t removeLocalNamed(const char* name);
    // The local entry at rank 1.., or null.
    const Leaderboard_TableEntry* localAt(unsigned rank) const;

    // Appends a row from the service. A ranked row equal in hash and score to a
    // row already there is dropped; an unranked row (a placeholder) is kept only
    // when the list is empty. False when the row was not kept.
    bool addOnlineEntry(const Leaderboard_TableEntry& row, bool ranked);
    // Drops the placeholder rows when the list holds two or more rows.
    void dropOnlineFillers();
    // Empties the online list; its status becomes idle and its generation changes.
    void clearOnline();
    // Stable sort of the online list into the table's order.
    void sortOnline();
    // The online entry at rank 1.., or null.
    const Leaderboard_TableEntry* onlineAt(unsigned rank) const;

    // Where the online list stands: nothing asked yet, a fetch running, the
    // service's rows in place, or the last fetch failed (the service could not be reached).
    enum OnlineStatus { Online_Idle, Online_Loading, Online_Loaded, Online_Failed };
    OnlineStatus onlineStatus() const { return onlineStatus_; }
    void setOnlineStatus(OnlineStatus status) { onlineStatus_ = status; }
    // Changes whenever the online list is emptied, so that the reply of a fetch
    // asked for before is recognised as stale and dropped.
    unsigned onlineGeneration() const { return onlineGeneration_; }

    // Set when a fetch has filled the online list and it still has to be sorted.
    bool onlineFetched() const { return onlineFetched_; }
    void setOnlineFetched(bool fetched) { onlineFetched_ = fetched; }

    // The name as an entry stores it: cut to the name length, double quotes as apostrophes.
    TString storedName(const char* name) const;

private:
    // A new stored copy of the entry under the name, or null when memory ran out.
    Leaderboard_TableEntry* makeStored(const Leaderboard_TableEntry& entry, const char* name);
    static bool sameHashAndScore(const Entries& entries, const Leaderboard_TableEntry& entry);
    void trimToLimit();

    int id_;
    TString name_;
    TString onlineName_;
    int nameLength_;
    uint32_t scoreType_;
    uint32_t key_;
    Entries local_;
    Entries online_;
    Leaderboards* owner_;
    bool onlineFetched_ = false;
    OnlineStatus onlineStatus_ = Online_Idle;
    unsigned onlineGeneration_ = 0;
    size_t maxEntries_;
};

} // namespace JX
