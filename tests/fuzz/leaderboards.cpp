// Reads arbitrary bytes as leaderboards.dat (as they are and sealed) and as a
// reply of the score service into stores with a cash table and a time table.
// A file that does not read must change nothing, and what was read must save
// to a text that reads back to the same text.
#include "online/Leaderboards.h"
#include "data/SealedText.h"

#include <cstdint>

namespace {

void define(JX::Leaderboards& store)
{
    JX::Leaderboard_Table* cash = store.AddTable(0, "CASH", "CASH", JX::Leaderboard_ScoreMoney, 16, 8);
    store.AddDefaultEntries(cash, {{"fixed", 1000}, {"low", 100}});
    store.AddTable(1, "TIME", "TIME", JX::Leaderboard_ScoreTime, 4);
    for (uint32_t id = 0; id < 3; ++id)
        store.AddAchievement(id, "title", "description", id == 1 ? "AID_ONE" : "AID_OTHER");
}

// The saved text up to its closing tag: the salt after it differs on every save.
JX::TString contents(const JX::Leaderboards& store)
{
    JX::TString text = store.ToText();
    text.cutAtLast('<');
    return text;
}

void load(JX::Leaderboards& store, JX::TString& bytes)
{
    const JX::TString before = contents(store);
    if (!store.LoadText(bytes) && !contents(store).equals(before))
        __builtin_trap();
}

void check_round_trip(const JX::Leaderboards& store)
{
    JX::TString text = store.ToText();
    const JX::TString expected = contents(store);
    JX::Leaderboards copy(nullptr);
    define(copy);
    if (!copy.LoadText(text) || !contents(copy).equals(expected))
        __builtin_trap();
}

void read_reply(const JX::TString& reply)
{
    JX::Leaderboards store(nullptr);
    define(store);
    store.SetTimeRange(JX::Leaderboards::TimeRange_Weekly);
    static_cast<void>(store.ParseDocument(reply.c_str()));
    for (size_t t = 0; t < store.tableCount(); ++t)
        for (unsigned rank = 0; rank <= 30; ++rank)
            store.EntryAt(store.tableAt(t), rank, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString bytes;
    bytes.assign(reinterpret_cast<const char*>(data), size);
    read_reply(bytes);

    JX::Leaderboards store(nullptr);
    define(store);
    load(store, bytes);
    check_round_trip(store);

    JX::TString sealed;
    sealed.assign(reinterpret_cast<const char*>(data), size);
    if (JX::seal(sealed, true))
        load(store, sealed);
    check_round_trip(store);
    return 0;
}
