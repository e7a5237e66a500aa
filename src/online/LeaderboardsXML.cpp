/*
 * Reads a Leaderboards document as SimpleXML events and writes into the store through friend
 * access. An entry or online_entry start picks the table and resets entry_; the child elements
 * then fill entry_'s fields, and the matching end commits it to the local or online list.
 * Achievements, player name and mail, and a reply's code and message are applied as they are read.
 * documentEnd drops online fillers after a sync and reports any code or message.
 * isCompleteDocument parses separately and only records whether the document's end was reached.
 */
#include "online/LeaderboardsXML.h"

#include "core/NameHash.h"
#include "online/Leaderboards.h"

#include <cstdlib>

namespace JX {

namespace {

// Numbers are read the C way: leading digits, anything else reads as 0.
uint64_t readU64(const TString& value)
{
    // Base 10: "12x" reads as 12 and "x" as 0.
    return std::strtoull(value.c_str(), nullptr, 10);
}

uint32_t readU32(const TString& value)
{
    // Keeps only the low 32 bits of the value read.
    return static_cast<uint32_t>(readU64(value));
}

// Follows a document without reading it, to learn whether its root element closes.
class CompletenessCheck final : public SimpleXML {
public:
    bool documentEnd() override
    {
        // Set only when the parser reports the end of the document. A parse that succeeds without
        // reaching the end still answers false.
        complete = true;
        return true;
    }

    bool complete = false;
};

} // namespace

bool LeaderboardsXML::isCompleteDocument(const char* text)
{
    CompletenessCheck check;
    return check.parse(text) && check.complete;
}

// Every field is reset, so a field an entry leaves out reads as zero or empty. A null table makes
// the end step drop the entry.
void LeaderboardsXML::beginEntry(Leaderboard_Table* table)
{
    table_ = table;
    entry_.score = Leaderboard_Score {};
    entry_.date = 0;
    entry_.name.clear();
    entry_.hash = 0;
    entry_.filler = false;
    rank_ = 0;
}

bool LeaderboardsXML::elementStart(const TString& name, StringPairs& attributes)
{
    const TString& value = attributes.valueOf("value", 5);
    // Case labels need nameHash at compile time. Unknown elements are ignored, and true is always
    // answered, so no element stops the parse.
    switch (nameHash(name.c_str())) {
    case nameHash("entry"):
        beginEntry(store_.FindTable(static_cast<int>(value.toInt())));
        break;
    case nameHash("online_entry"):
        beginEntry(store_.FindTableByOnlineName(value.c_str()));
        break;
    case nameHash("score"):
        entry_.score = Leaderboard_Score::fromU64(readU64(value));
        break;
    case nameHash("date"):
        entry_.date = readU32(value);
        break;
    case nameHash("name"):
        entry_.name = value;
        break;
    case nameHash("hash"):
        entry_.hash = readU32(value);
        break;
    case nameHash("rank"):
        rank_ = readU32(value);
        break;
    case nameHash("filler"):
        entry_.filler = true;
        break;
    case nameHash("achievement"):
        // The lookup depends on whether onlinesync has already been seen in this document: after
        // it, values are platform ids; before it, numeric ids.
        unlockAchievement(value);
        break;
    case nameHash("onlinesync"):
        onlineSync_ = true;
        break;
    case nameHash("online_id"):
        // These assignments bypass storeMail, so the mail setting is not touched.
        store_.playerMail_ = value;
        break;
    case nameHash("player"):
        store_.playerName_ = value;
        break;
    case nameHash("code"):
        code_ = static_cast<int>(value.toInt());
        break;
    case nameHash("message"):
        message_ = value;
        break;
    default:
        break;
    }
    return true;
}

bool LeaderboardsXML::elementEnd(const TString& name)
{
    switch (nameHash(name.c_str())) {
    case nameHash("entry"):
        endLocalEntry();
        break;
    case nameHash("online_entry"):
        endOnlineEntry();
        break;
    default:
        break;
    }
    return true;
}

// An entry whose stored hash does not match its name and score was edited: it
// is dropped. It is checked before it is added, so that it cannot push a
// genuine entry off the end of a full table.
void LeaderboardsXML::endLocalEntry()
{
    // Entries with a zero score or a zero date are dropped. The hash is checked against the name
    // as the table would store it.
    if (!table_ || entry_.score.isZero() || entry_.date == 0)
        return;
    const TString name = table_->storedName(entry_.name.c_str());
    if (leaderboardEntryHash(name.c_str(), entry_.score) == entry_.hash)
        table_->addEntry(entry_, name.c_str());
}

void LeaderboardsXML::endOnlineEntry()
{
    if (!table_)
        return;
    // A rank of 0 marks an unranked entry.
    const bool ranked = rank_ != 0;
    if (table_->addOnlineEntry(entry_, ranked))
        table_->setOnlineFetched(ranked);
    if (store_.tableUpdated_.isBound())
        store_.tableUpdated_.invoke(table_);
}

void LeaderboardsXML::unlockAchievement(const TString& value)
{
    Leaderboard_Achievement* achievement = onlineSync_ ? store_.FindAchievementByPlatformId(value.c_str())
                                                       : store_.FindAchievement(readU32(value));
    if (!achievement)
        return;
    achievement->unlocked = true;
    // Once synced is set, it stays set.
    achievement->synced = achievement->synced || onlineSync_;
}

bool LeaderboardsXML::documentEnd()
{
    if (onlineSync_)
        for (Leaderboard_Table* table : store_.tables_)
            table->dropOnlineFillers();
    // Reported only when the reply carried a non-zero code or a message.
    if (store_.message_.isBound() && (code_ != 0 || !message_.empty()))
        store_.message_.invoke(code_, message_);
    return true;
}

} // namespace JX
