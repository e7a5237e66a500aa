// Outbox: the scores on their way to the online score service. Every score is
// written here (outbox.dat in the player folder, sealed, replaced atomically)
// before it is sent, and leaves only when the service has acknowledged it, so
// a failed request, a quit or a crash loses nothing. Each score keeps its salt,
// so a resend is the same package and the service's replay check recognises
// it. At most `capacity` scores wait; a new one then pushes out the oldest.
// Owned by the online score service; user-interface thread only.
#pragma once

#include "core/TString.h"
#include "data/UnreadableFiles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace JX {

struct OutboxEntry {
    TString board;  // the table's online name
    uint64_t score = 0;
    uint32_t salt = 0;
    TString mail;   // the player's mail when the score was earned
};

class Outbox {
public:
    static constexpr const char* fileName = "outbox.dat";
    static constexpr size_t capacity = 256;
    // The largest file read (a full outbox takes about a third of it).
    static constexpr size_t maxFileSize = 128 * 1024;
    static constexpr size_t maxMailLength = 254;

    // Adds a score at the end, dropping the oldest when full; false for an
    // entry the file could not hold (empty or over-long texts, a score of 0).
    // A score whose salt and mail are waiting already is that score: it stays
    // as it was and nothing is added.
    bool add(const OutboxEntry& entry);
    // Removes the entry with this salt and mail; false when there is none.
    bool remove(uint32_t salt, const TString& mail);
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const OutboxEntry& front() const { return entries_.front(); }
    const std::vector<OutboxEntry>& entries() const { return entries_; }

    // Reads outbox.dat from the player folder. A missing, oversized or damaged
    // file is refused as a whole and the outbox stays empty; a damaged one is
    // set aside (UnreadableFiles), so its scores are kept for a person to see.
    FileLoad Load();
    // Replaces outbox.dat (sealed, atomic); false when it could not be written.
    bool Save() const;

    // The plain text Save seals.
    TString toText() const;
    // Reads a plain text (bounds-checked); false and nothing kept unless all of it is valid.
    [[nodiscard]] bool parse(const char* bytes, size_t size);
    // As Load, from the file's bytes (sealed or not).
    [[nodiscard]] bool parseFile(TString& bytes);

    static bool isValid(const OutboxEntry& entry);

private:
    std::vector<OutboxEntry> entries_;
};

} // namespace JX
