/*
 * Keeps a table's local best list in rank order and its fetched online list as heap copies that
 * carry a name-and-score hash. addEntry stamps the date, finds the rank by a linear scan through
 * ranksAhead, copies and hashes the entry, refuses duplicates, rotates the copy into place and
 * trims to the limit; online rows are appended, then ordered by the same comparison.
 */
#include "online/Leaderboard_Table.h"

#include "core/NameHash.h"

#include <algorithm>
#include <ctime>
#include <new>

namespace JX {

uint32_t leaderboardEntryHash(const char* name, Leaderboard_Score score)
{
    TString digits;
    // The score enters the hash as the decimal digits of all 64 bits, so a score of 500 hashes the
    // text "500".
    digits.format("%llu", static_cast<unsigned long long>(score.bits));
    return nameHash(name) + nameHash(digits.c_str());
}

Leaderboard_Table::Leaderboard_Table(Leaderboards* owner, int id, const char* name, const char* onlineName,
    uint32_t scoreType, int nameLength, size_t maxEntries)
    : id_(id)
    , name_(name)
    , onlineName_(onlineName)
    , nameLength_(std::max(nameLength, 0))
    , scoreType_(scoreType)
    , key_(nameHash(name) + nameHash(onlineName))
    , owner_(owner)
    , maxEntries_(maxEntries)
{
}

bool Leaderboard_Table::ranksAhead(const Leaderboard_TableEntry& a, const Leaderboard_TableEntry& b) const
{
    const int order = compareScores(a.score, b.score, scoreType_);
    // Ties go to the earlier date; stamped dates stay below Leaderboard_DateFixed, so a default
    // entry loses every tie with a stamped one.
    return order > 0 || (order == 0 && a.date < b.date);
}

unsigned Leaderboard_Table::rankFor(const Leaderboard_TableEntry& entry) const
{
    unsigned rank = 1;
    // Stops at the first stored entry the new one beats; an equal score with a later date never
    // beats. With stored scores 90, 70, 50 in a higher-first table, a fresh 70 gets rank 3.
    for (const Leaderboard_TableEntry* stored : local_) {
        if (ranksAhead(entry, *stored))
            break;
        ++rank;
    }
    return rank;
}

void Leaderboard_Table::stampDate(Leaderboard_TableEntry& entry)
{
    if (entry.date != Leaderboard_DateFresh)
        return;
    const std::time_t now = std::time(nullptr);
    // Clamped to 1..DateFixed-1, so a stamped date is never 0, which addEntry refuses, nor either
    // marker.
    entry.date = static_cast<uint32_t>(std::clamp<std::time_t>(now, 1, Leaderboard_DateFixed - 1));
}

TString Leaderboard_Table::storedName(const char* name) const
{
    const char* text = name ? name : "";
    size_t length = 0;
    // Counts at most nameLength_ bytes, stopping early at the text's end; a null name is stored as
    // empty.
    while (text[length] && length < static_cast<size_t>(nameLength_))
        ++length;
    TString stored;
    stored.assign(text, length);
    stored.replace('"', '\'');
    return stored;
}

Leaderboard_TableEntry* Leaderboard_Table::makeStored(const Leaderboard_TableEntry& entry, const char* name)
{
    auto* stored = new (std::nothrow) Leaderboard_TableEntry;
    if (!stored)
        return nullptr;
    stored->score = entry.score;
    stored->date = entry.date;
    stored->filler = entry.filler;
    stored->table = this;
    stored->name = storedName(name);
    // Hashed over the trimmed, quote-replaced name, so names differing only past the name length
    // count as the same.
    stored->hash = leaderboardEntryHash(stored->name.c_str(), stored->score);
    return stored;
}

bool Leaderboard_Table::sameHashAndScore(const Entries& entries, const Leaderboard_TableEntry& entry)
{
    return std::any_of(entries.begin(), entries.end(), [&entry](const Leaderboard_TableEntry* stored) {
        return stored->hash == entry.hash && stored->score.bits == entry.score.bits;
    });
}

unsigned Leaderboard_Table::addEntry(Leaderboard_TableEntry& entry, const char* name)
{
    if (entry.date == 0 || entry.score.isZero())
        return 0;
    stampDate(entry);
    const unsigned rank = rankFor(entry);
    // Checked before allocating: with a limit of 10, an entry that would rank 11th is refused
    // without a copy.
    if (maxEntries_ && rank > maxEntries_)
        return 0;
    Leaderboard_TableEntry* stored = makeStored(entry, name);
    if (!stored)
        return 0;
    // The copy is freed when an entry with the same hash and score is stored already, or when the
    // append fails.
    if (sameHashAndScore(local_, *stored) || !local_.append(stored)) {
        delete stored;
        return 0;
    }
    // Appended at the end; rotate it into its rank.
    std::rotate(local_.begin() + (rank - 1), local_.end() - 1, local_.end());
    trimToLimit();
    entry.date = 0;
    return rank;
}

void Leaderboard_Table::trimToLimit()
{
    while (maxEntries_ && local_.count() > maxEntries_)
        delete local_.popLast();
}

bool Leaderboard_Table::removeLocalAt(unsigned rank)
{
    if (rank == 0 || rank > local_.count())
        return false;
    Leaderboard_TableEntry* stored = local_[rank - 1];
    local_.removeAt(rank - 1);
    delete stored;
    return true;
}

size_t Leaderboard_Table::removeLocalNamed(const char* name)
{
    const TString stored = storedName(name);
    size_t removed = 0;
    for (size_t i = local_.count(); i-- > 0;) {
        if (local_[i]->name.equals(stored)) {
            removeLocalAt(static_cast<unsigned>(i + 1));
            ++removed;
        }
    }
    return removed;
}

const Leaderboard_TableEntry* Leaderboard_Table::localAt(unsigned rank) const
{
    return rank >= 1 && rank <= local_.count() ? local_[rank - 1] : nullptr;
}

bool Leaderboard_Table::addOnlineEntry(const Leaderboard_TableEntry& row, bool ranked)
{
    if (!ranked && !online_.empty())
        return false;
    // The row's own name goes through storedName, so online names are trimmed, quote-replaced and
    // rehashed like local ones.
    Leaderboard_TableEntry* stored = makeStored(row, row.name.c_str());
    if (!stored)
        return false;
    if ((ranked && sameHashAndScore(online_, *stored)) || !online_.append(stored)) {
        delete stored;
        return false;
    }
    return true;
}

void Leaderboard_Table::dropOnlineFillers()
{
    if (online_.count() < 2)
        return;
    for (size_t i = online_.count(); i-- > 0;) {
        if (online_[i]->filler) {
            Leaderboard_TableEntry* filler = online_[i];
            online_.removeAt(i);
            delete filler;
        }
    }
}

void Leaderboard_Table::clearOnline()
{
    online_.clear();
    onlineFetched_ = false;
    onlineStatus_ = Online_Idle;
    ++onlineGeneration_;
}

void Leaderboard_Table::sortOnline()
{
    // A stable sort keeps the service's order among rows that tie in both score and date.
    std::stable_sort(online_.begin(), online_.end(),
        [this](
            const Leaderboard_TableEntry* a, const Leaderboard_TableEntry* b) { return ranksAhead(*a, *b); });
}

const Leaderboard_TableEntry* Leaderboard_Table::onlineAt(unsigned rank) const
{
    return rank >= 1 && rank <= online_.count() ? online_[rank - 1] : nullptr;
}

} // namespace JX
