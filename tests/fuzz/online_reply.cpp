// Reads arbitrary bytes as a reply of the online score service, the way the
// service's queries hand it to the store. A reply that is not taken must leave
// the store exactly as it was (tables, online lists, player, achievements);
// one that is taken must leave online lists that read without fault.
#include "online/Leaderboards.h"

#include <cstdint>

namespace {

void define(JX::Leaderboards& store)
{
    JX::Leaderboard_Table* cash = store.AddTable(0, "CASH", "CASH", JX::Leaderboard_ScoreMoney, 16, 8);
    store.AddDefaultEntries(cash, {{"fixed", 1000}});
    store.AddTable(1, "TIME", "TIME", JX::Leaderboard_ScoreTime, 4);
    for (uint32_t id = 0; id < 3; ++id)
        store.AddAchievement(id, "title", "description", id == 1 ? "AID_ONE" : "AID_OTHER");
    store.Register("Ann", nullptr);
}

// Everything the store holds, the online lists included, as one text.
JX::TString snapshot(const JX::Leaderboards& store)
{
    JX::TString text = store.ToText();
    text.cutAtLast('<');
    for (size_t t = 0; t < store.tableCount(); ++t) {
        const JX::Leaderboard_Table* table = store.tableAt(t);
        text.appendFormat("|%d:%d", table->id(), table->onlineFetched() ? 1 : 0);
        for (const JX::Leaderboard_TableEntry* entry : table->onlineEntries())
            text.appendFormat(",%llu:%u:%s", static_cast<unsigned long long>(entry->score.bits), entry->date,
                entry->name.c_str());
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString reply;
    reply.assign(reinterpret_cast<const char*>(data), size);
    JX::Leaderboards store(nullptr);
    define(store);
    store.SetTimeRange(JX::Leaderboards::TimeRange_AllTime);
    const JX::TString before = snapshot(store);
    if (!store.ParseReply(reply.c_str())) {
        if (!snapshot(store).equals(before))
            __builtin_trap();
        return 0;
    }
    for (size_t t = 0; t < store.tableCount(); ++t)
        for (unsigned rank = 0; rank <= 30; ++rank)
            if (const JX::Leaderboard_TableEntry* entry = store.EntryAt(store.tableAt(t), rank, false))
                if (entry->name.length() > 16)
                    __builtin_trap();
    return 0;
}
