// LeaderboardsXML: the reader of leaderboards.dat and of the online score
// service's replies, which share one vocabulary of elements. It fills the
// store it was made for. One reader per document, on the stack; user-interface thread only.
#pragma once

#include "data/SimpleXML.h"
#include "online/Leaderboard_Table.h"

#include <cstdint>

namespace JX {

class Leaderboards;

class LeaderboardsXML : public SimpleXML {
public:
    explicit LeaderboardsXML(Leaderboards& store)
        : store_(store)
    {
    }

    // True when the text is a whole document: its root element closes. A reply
    // cut short or garbage fails this and is not read into the store at all.
    static bool isCompleteDocument(const char* text);

    bool elementStart(const TString& name, StringPairs& attributes) override;
    bool elementEnd(const TString& name) override;
    bool documentEnd() override;

private:
    void beginEntry(Leaderboard_Table* table);
    void endLocalEntry();
    void endOnlineEntry();
    void unlockAchievement(const TString& value);

    Leaderboards& store_;
    Leaderboard_Table* table_ = nullptr;
    Leaderboard_TableEntry entry_;
    unsigned rank_ = 0;
    bool onlineSync_ = false;
    int code_ = 0;
    TString message_;
};

} // namespace JX
