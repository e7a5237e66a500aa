/*
 * Tests the leaderboard store: how scores compare per score type, how local submissions are
 * ranked, registration and score sending through a service, the achievement unlock and
 * notification queue, the sealed save file, and parsing of online replies. Each test builds a
 * fresh Store fixture with one money table and three achievements, drives Leaderboards through its
 * public calls, and reads the local list back as "name=score" strings. Small callback recorders
 * (NameRequest, Notifier, MessageLog) and RecordingService capture what the store hands out.
 * RecordingService answers registration within the call and turns a fetch into a ParseDocument of
 * a canned reply. File tests read and write the store's file in the player data folder that
 * SlotFolders provides.
 */
#include "support/SlotFolders.h"

#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "core/Random.h"
#include "data/SealedText.h"
#include "online/Leaderboards.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using JX::Leaderboard_Achievement;
using JX::Leaderboard_Score;
using JX::Leaderboard_Table;
using JX::Leaderboard_TableEntry;
using JX::Leaderboards;

namespace {

// Every Store table gets this id and submit always targets it; tests use 99 as an id that has no
// table.
constexpr int tableId = 0;

// A store with one cash table (name length 12) and three achievements.
struct Store {
    // maxEntries is passed straight to AddTable: Store(3) caps the local list at three rows, while
    // the default of 0 keeps every row these tests submit. A non-null Settings lets the store
    // register and keep its mail setting.
    explicit Store(size_t maxEntries = 0, JX::Settings* settings = nullptr)
        : leaderboards(settings)
    {
        // The table pointer is kept so tests can read localEntries, localAt and onlineEntries
        // directly. The name length of 12 is why "abcdefghijklmnop" is stored as "abcdefghijkl".
        table = leaderboards.AddTable(
            tableId, "CASH", "CASH_ONLINE", JX::Leaderboard_ScoreMoney, 12, maxEntries);
        // Achievement ids 0, 1 and 2 map to platform ids AID_A, AID_B and AID_C;
        // SyncUnlocksByPlatformId relies on AID_B mapping to id 1.
        leaderboards.AddAchievement(0, "aid_a", "aid_a_desc", "AID_A");
        leaderboards.AddAchievement(1, "aid_b", "aid_b_desc", "AID_B");
        leaderboards.AddAchievement(2, "aid_c", "aid_c_desc", "AID_C");
    }

    // Returns the rank SubmitScore answers, or 0 when the score was not stored. A fresh entry is
    // built on every call, so entries are never shared between submissions.
    unsigned submit(const char* name, int64_t cash, bool onePerName = false)
    {
        Leaderboard_TableEntry entry;
        // The table is Leaderboard_ScoreMoney, which compares signed, so cash goes in through
        // fromS64.
        entry.score = Leaderboard_Score::fromS64(cash);
        return leaderboards.SubmitScore(tableId, entry, name, onePerName);
    }

    // The local list as "name=score" items in rank order.
    std::vector<std::string> ranking() const
    {
        std::vector<std::string> rows;
        // localEntries yields rows best first, so the vector's order is the ranking.
        for (const Leaderboard_TableEntry* entry : table->localEntries())
            rows.push_back(std::string(entry->name.c_str()) + "=" + std::to_string(entry->score.asS64()));
        return rows;
    }

    Leaderboards leaderboards;
    Leaderboard_Table* table;
};

// Each case is checked in both argument orders, so compareScores must give the opposite sign when
// a and b swap. A result of 1 means a ranks ahead of b. For example, the u32 case reads only the
// low half of 0x100000001, which is 1, so it loses to 2 and gives -1. The time case gives 1 for
// 1.0 against 2.0 because a lower time ranks ahead.
TEST(LeaderboardScore, ComparesByScoreType)
{
    const float one = 1.0f;
    const float two = 2.0f;
    struct Case {
        const char* name;
        uint32_t type;
        Leaderboard_Score a;
        Leaderboard_Score b;
        // The sign compareScores should give for a against b under type: 1 ahead, -1 behind, 0
        // equal.
        int expected;
    } cases[] = {
        {"u32 reads only the low half", JX::Leaderboard_ScoreU32, Leaderboard_Score::fromU64(0x100000001ull),
            Leaderboard_Score::fromU64(2), -1},
        {"s64 ranks negatives behind", JX::Leaderboard_ScoreS64, Leaderboard_Score::fromS64(-5),
            Leaderboard_Score::fromS64(3), -1},
        {"u64 ranks the top bit ahead", JX::Leaderboard_ScoreU64, Leaderboard_Score::fromU64(1ull << 63),
            Leaderboard_Score::fromU64(3), 1},
        {"money is signed", JX::Leaderboard_ScoreMoney, Leaderboard_Score::fromS64(1000),
            Leaderboard_Score::fromS64(999), 1},
        {"float higher first", JX::Leaderboard_ScoreFloat, Leaderboard_Score::fromFloat(two),
            Leaderboard_Score::fromFloat(one), 1},
        {"time lower first", JX::Leaderboard_ScoreTime, Leaderboard_Score::fromFloat(one),
            Leaderboard_Score::fromFloat(two), 1},
        {"equal scores", JX::Leaderboard_ScoreMoney, Leaderboard_Score::fromS64(7),
            Leaderboard_Score::fromS64(7), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JX::compareScores(c.a, c.b, c.type), c.expected) << c.name;
        EXPECT_EQ(JX::compareScores(c.b, c.a, c.type), -c.expected) << c.name;
    }
}

// fromDefault stores a plain number according to the type: S64 keeps the sign, U32 puts 70000
// straight into bits, and Time stores 1.5 as a float.
TEST(LeaderboardScore, DefaultValuesFollowTheScoreType)
{
    EXPECT_EQ(Leaderboard_Score::fromDefault(-3, JX::Leaderboard_ScoreS64).asS64(), -3);
    EXPECT_EQ(Leaderboard_Score::fromDefault(70000, JX::Leaderboard_ScoreU32).bits, 70000u);
    EXPECT_EQ(Leaderboard_Score::fromDefault(1.5, JX::Leaderboard_ScoreTime).asFloat(), 1.5f);
}

// Every case starts from a fresh Store, so no submission carries over between cases.
TEST(LeaderboardsRanking, OrdersSubmissions)
{
    struct Submission {
        const char* name;
        int64_t cash;
        bool onePerName;
    };
    struct Case {
        const char* name;
        std::vector<Submission> submissions;
        // In the onePerName case, p's later 300 replaces its 400 even though it is lower, so p
        // ends up below q=350. Without onePerName, p keeps both 400 and 300.
        std::vector<std::string> expected;
    } cases[] = {
        {"higher cash first", {{"a", 100, false}, {"b", 300, false}, {"c", 200, false}},
            {"b=300", "c=200", "a=100"}},
        {"tie: earlier submission first", {{"first", 500, false}, {"second", 500, false}},
            {"first=500", "second=500"}},
        {"same name and score stored once", {{"twice", 400, false}, {"twice", 400, false}}, {"twice=400"}},
        {"same name, other score kept", {{"p", 400, false}, {"p", 300, false}}, {"p=400", "p=300"}},
        {"one entry per name: lower replaces higher", {{"p", 400, true}, {"q", 350, true}, {"p", 300, true}},
            {"q=350", "p=300"}},
        {"zero is never stored", {{"zero", 0, false}, {"one", 1, false}}, {"one=1"}},
        {"name cut to the name length", {{"abcdefghijklmnop", 10, false}}, {"abcdefghijkl=10"}},
        {"double quotes become apostrophes", {{"say \"hi\"", 10, false}}, {"say 'hi'=10"}},
        {"no name and no callback: placeholder", {{nullptr, 10, false}}, {"Player=10"}},
    };
    for (const Case& c : cases) {
        // The Store is default-constructed, so there is no name request callback, and a null name
        // is stored as "Player".
        Store store;
        for (const Submission& s : c.submissions)
            store.submit(s.name, s.cash, s.onePerName);
        EXPECT_EQ(store.ranking(), c.expected) << c.name;
    }
}

// AddDefaultEntries rows lose ties: a player score of 500 takes rank 1, ahead of the default
// "fixed" at 500.
TEST(LeaderboardsRanking, DefaultEntriesLoseTies)
{
    Store store;
    store.leaderboards.AddDefaultEntries(store.table, {{"fixed", 500}, {"low", 100}});
    EXPECT_EQ(store.submit("player", 500), 1u);
    EXPECT_EQ(store.ranking(), (std::vector<std::string> {"player=500", "fixed=500", "low=100"}));
    // localAt counts from 1, so rank 2 is "fixed"; default rows carry the Leaderboard_DateFixed
    // date.
    EXPECT_EQ(store.table->localAt(2)->date, JX::Leaderboard_DateFixed);
}

// Trace of the ranks: a=100 gets 1; b=300 goes ahead of it and also gets 1; c=200 lands between
// them and gets 2; x=5 gets 4 behind the three others. The store reports dirty only after a stored
// submission.
TEST(LeaderboardsRanking, AnswersTheRankAndMarksTheStoreChanged)
{
    Store store;
    EXPECT_FALSE(store.leaderboards.isDirty());
    EXPECT_EQ(store.submit("a", 100), 1u);
    EXPECT_EQ(store.submit("b", 300), 1u);
    EXPECT_EQ(store.submit("c", 200), 2u);
    EXPECT_TRUE(store.leaderboards.isDirty());
    EXPECT_EQ(store.submit("x", 5), 4u);
    Leaderboard_TableEntry elsewhere;
    elsewhere.score = Leaderboard_Score::fromS64(5);
    // A table id with no table is refused with rank 0.
    EXPECT_EQ(store.leaderboards.SubmitScore(99, elsewhere, "x", false), 0u) << "unknown table";
}

// The same entry object is submitted twice under different names. The first call stores it, and
// the caller's copy still has date 0 afterwards. The second call returns 0 and adds no row.
TEST(LeaderboardsRanking, AnEntryIsStoredOnlyOnce)
{
    Store store;
    Leaderboard_TableEntry entry;
    entry.score = Leaderboard_Score::fromS64(50);
    EXPECT_EQ(store.leaderboards.SubmitScore(tableId, entry, "a", false), 1u);
    EXPECT_EQ(entry.date, 0u);
    EXPECT_EQ(store.leaderboards.SubmitScore(tableId, entry, "b", false), 0u);
    EXPECT_EQ(store.table->localEntries().count(), 1u);
}

// With a cap of 3, the fourth score (200) pushes out the worst, 100. A score of 50, below all
// three kept rows, returns 0 and is not stored.
TEST(LeaderboardsRanking, SizeLimitDropsTheWorst)
{
    Store store(3);
    for (int64_t cash : {100, 400, 300, 200})
        store.submit("p", cash);
    EXPECT_EQ(store.ranking(), (std::vector<std::string> {"p=400", "p=300", "p=200"}));
    EXPECT_EQ(store.submit("low", 50), 0u);
}

// Records the table, rank and score that the store passes when a submission arrives without a
// name.
struct NameRequest {
    void ask(Leaderboard_Table* table, unsigned rank, const Leaderboard_TableEntry& entry)
    {
        asked = table;
        askedRank = rank;
        askedScore = entry.score.asS64();
    }
    Leaderboard_Table* asked = nullptr;
    unsigned askedRank = 0;
    int64_t askedScore = 0;
};

// Once a name request callback is set, a submission with a null name is not stored. The callback
// gets rank 2, which is where 200 would sit behind a=300, and submit returns 0.
TEST(LeaderboardsRanking, NamelessSubmissionAsksForAName)
{
    Store store;
    store.submit("a", 300);
    NameRequest request;
    store.leaderboards.setNameRequestCallback(Leaderboards::NameRequestCallback(&request, &NameRequest::ask));
    EXPECT_EQ(store.submit(nullptr, 200), 0u);
    EXPECT_EQ(request.asked, store.table);
    EXPECT_EQ(request.askedRank, 2u);
    EXPECT_EQ(request.askedScore, 200);
    EXPECT_EQ(store.table->localEntries().count(), 1u);
}

// Records what reaches the service.
struct RecordingService : JX::Leaderboard_Service {
    // Answers at once through RegistrationAnswered, so Register already knows the outcome when it
    // returns. The mail recorded is the one the store holds at that moment, after cleaning.
    void registerPlayer(Leaderboards& store) override
    {
        registeredMail = store.playerMail().c_str();
        store.RegistrationAnswered(accept, Leaderboards::SignInFailure::Refused);
    }
    // Only the score is recorded, so tests can check which submissions reached the service.
    void sendScore(Leaderboards&, const Leaderboard_Table&, Leaderboard_Score score, uint32_t) override
    {
        sent.push_back(score.asS64());
    }
    // Marks the table fetched and feeds the canned reply through ParseDocument, as a real reply
    // would arrive. The counter shows whether EntryAt started a fetch.
    void fetch(Leaderboards& store, Leaderboard_Table& table) override
    {
        ++fetches;
        table.setOnlineFetched(true);
        EXPECT_TRUE(store.ParseDocument(reply.c_str()));
    }
    bool accept = true;
    std::string registeredMail;
    std::vector<int64_t> sent;
    int fetches = 0;
    std::string reply;
};

// A refused or empty mail leaves the player unregistered with an empty stored mail. The last case
// shows the cleaning: " 'x\"@y.z " is stored as "x @y.z".
TEST(LeaderboardsRegistration, RegistersThroughTheService)
{
    struct Case {
        const char* name;
        bool accept;
        const char* mail;
        bool registered;
        const char* storedMail;
    } cases[] = {
        {"accepted", true, "a@b.c", true, "a@b.c"},
        {"refused leaves the player unregistered", false, "a@b.c", false, ""},
        {"empty mail is not registered", true, "", false, ""},
        {"quotes and blanks are cleaned", true, " 'x\"@y.z ", true, "x @y.z"},
    };
    for (const Case& c : cases) {
        Store store;
        RecordingService service;
        service.accept = c.accept;
        store.leaderboards.setService(&service);
        EXPECT_EQ(store.leaderboards.Register("Ann", c.mail), c.registered) << c.name;
        EXPECT_EQ(store.leaderboards.IsRegistered(), c.registered) << c.name;
        EXPECT_STREQ(store.leaderboards.playerMail().c_str(), c.storedMail) << c.name;
    }
}

// Only 20 reaches the service. The 10 was stored before registering, and 0 is never stored, so
// neither is sent.
TEST(LeaderboardsRegistration, SendsScoresOnlyWhenRegistered)
{
    Store store;
    RecordingService service;
    store.leaderboards.setService(&service);
    store.submit("a", 10);
    ASSERT_TRUE(store.leaderboards.Register("Ann", "a@b.c"));
    store.submit("a", 20);
    store.submit("a", 0);
    EXPECT_EQ(service.sent, (std::vector<int64_t> {20}));
    // Unregister answers false while a registration exists and true once there is none, so the
    // second call returns true.
    EXPECT_FALSE(store.leaderboards.Unregister());
    EXPECT_FALSE(store.leaderboards.IsRegistered());
    EXPECT_TRUE(store.leaderboards.Unregister()) << "was not registered";
}

// What the player typed stays in the setting when signing out or when the sign-in fails.
TEST(LeaderboardsRegistration, KeepsTheMailSetting)
{
    // Constructing the store with this Settings registers mailSetting in it. The test then checks
    // that the typed mail survives both Unregister and a refused Register.
    JX::Settings settings;
    Store store(0, &settings);
    RecordingService service;
    store.leaderboards.setService(&service);
    ASSERT_TRUE(settings.isRegistered(Leaderboards::mailSetting));
    store.leaderboards.Register("Ann", "a@b.c");
    EXPECT_STREQ(settings.get(Leaderboards::mailSetting).c_str(), "a@b.c");
    store.leaderboards.Unregister();
    EXPECT_FALSE(store.leaderboards.IsRegistered());
    EXPECT_STREQ(settings.get(Leaderboards::mailSetting).c_str(), "a@b.c");
    service.accept = false;
    EXPECT_FALSE(store.leaderboards.Register("Ann", "b@c.d"));
    EXPECT_EQ(store.leaderboards.signInState(), Leaderboards::SignIn::Failed);
    EXPECT_EQ(store.leaderboards.signInFailure(), Leaderboards::SignInFailure::Refused);
    EXPECT_STREQ(settings.get(Leaderboards::mailSetting).c_str(), "b@c.d");
}

// A player needs a name and a mail: without either nothing is sent and the sign-in says why.
TEST(LeaderboardsRegistration, NeedsANameAndAMail)
{
    // Cleaning comes before the checks: " '' " counts as no name, and " 'ann@' " cleans to "ann@".
    // A mail needs text on both sides of the @, so "ann", "@example.org" and "ann@" all fail with
    // NoMail.
    struct Case {
        const char* name;
        const char* mail;
        Leaderboards::SignInFailure failure;
    } cases[] = {
        {"", "a@b.c", Leaderboards::SignInFailure::NoName},
        {" '' ", "a@b.c", Leaderboards::SignInFailure::NoName},
        {"Ann", "", Leaderboards::SignInFailure::NoMail},
        {"Ann", "ann", Leaderboards::SignInFailure::NoMail},
        {"Ann", "@example.org", Leaderboards::SignInFailure::NoMail},
        {"Ann", "ann@", Leaderboards::SignInFailure::NoMail},
        {"Ann", " 'ann@' ", Leaderboards::SignInFailure::NoMail},
    };
    for (const Case& c : cases) {
        Store store;
        RecordingService service;
        store.leaderboards.setService(&service);
        EXPECT_FALSE(store.leaderboards.Register(c.name, c.mail)) << c.name;
        EXPECT_EQ(store.leaderboards.signInState(), Leaderboards::SignIn::Failed) << c.name;
        EXPECT_EQ(store.leaderboards.signInFailure(), c.failure) << c.name;
        // registeredMail stays empty, so both checks reject the request before registerPlayer is
        // called.
        EXPECT_TRUE(service.registeredMail.empty()) << c.name << ": nothing was sent";
    }
}

// Counts the notifications offered and answers as told.
struct Notifier {
    // Records every offered id. Returning accept as false leaves the notification queued for the
    // next pop.
    bool show(Leaderboard_Achievement* achievement)
    {
        shown.push_back(achievement->id);
        return accept;
    }
    // Used as a condition callback: every achievement passes except id 1.
    bool earned(Leaderboard_Achievement* achievement) { return achievement->id != 1; }
    bool accept = false;
    std::vector<uint32_t> shown;
};

// Unlocking 2 twice queues it once, and the unknown id 77 is ignored, so two notifications wait in
// unlock order: 2, then 0.
TEST(LeaderboardsAchievements, UnlockQueuesOnceAndPopsWhenShown)
{
    Store store;
    Notifier notifier;
    store.leaderboards.setNotificationCallback(Leaderboards::AchievementCallback(&notifier, &Notifier::show));
    store.leaderboards.UnlockAchievement(2);
    store.leaderboards.UnlockAchievement(2);
    store.leaderboards.UnlockAchievement(0);
    store.leaderboards.UnlockAchievement(77);
    EXPECT_TRUE(store.leaderboards.isDirty());
    EXPECT_EQ(store.leaderboards.notificationCount(), 2u);

    store.leaderboards.PopNotification();
    EXPECT_EQ(store.leaderboards.notificationCount(), 2u) << "not shown: stays queued";
    notifier.accept = true;
    // The first accepted pop shows 2 again and removes it. The next shows 0. The third finds the
    // queue empty and shows nothing, which gives {2, 2, 0}.
    store.leaderboards.PopNotification();
    store.leaderboards.PopNotification();
    store.leaderboards.PopNotification();
    EXPECT_EQ(notifier.shown, (std::vector<uint32_t> {2, 2, 0}));
    EXPECT_EQ(store.leaderboards.notificationCount(), 0u);
}

TEST(LeaderboardsAchievements, ATakenNotificationLeavesTheQueueAndTheRestKeepTheirOrder)
{
    Store store;
    Notifier notifier;
    notifier.accept = true;
    store.leaderboards.setNotificationCallback(Leaderboards::AchievementCallback(&notifier, &Notifier::show));
    store.leaderboards.UnlockAchievement(0);
    store.leaderboards.UnlockAchievement(2);
    store.leaderboards.UnlockAchievement(1);
    // TakeNotification removes a queued id without showing it and returns false for an id that is
    // not queued. The rest, 0 and 1, still pop in unlock order.
    EXPECT_TRUE(store.leaderboards.TakeNotification(2));
    EXPECT_FALSE(store.leaderboards.TakeNotification(2)) << "taken once";
    EXPECT_FALSE(store.leaderboards.TakeNotification(77)) << "never queued";
    EXPECT_TRUE(store.leaderboards.FindAchievement(2)->unlocked) << "taking it keeps it earned";
    store.leaderboards.PopNotification();
    store.leaderboards.PopNotification();
    EXPECT_EQ(notifier.shown, (std::vector<uint32_t> {0, 1}));
    EXPECT_EQ(store.leaderboards.notificationCount(), 0u);
}

// Without a notification callback, an unlock still marks the achievement but queues nothing.
TEST(LeaderboardsAchievements, NothingQueuedWithoutANotificationCallback)
{
    Store store;
    store.leaderboards.UnlockAchievement(1);
    EXPECT_TRUE(store.leaderboards.FindAchievement(1)->unlocked);
    EXPECT_EQ(store.leaderboards.notificationCount(), 0u);
}

// An id of -1 checks every achievement, and any other id checks only that one. Before a condition
// callback is set, CheckAchievements unlocks nothing. With Notifier::earned, id 1 never passes.
TEST(LeaderboardsAchievements, CheckUnlocksThosePassingTheCondition)
{
    struct Case {
        const char* name;
        int id;
        std::vector<bool> unlocked;
    } cases[] = {
        {"all", -1, {true, false, true}},
        {"only the one asked", 2, {false, false, true}},
        {"one that fails", 1, {false, false, false}},
    };
    for (const Case& c : cases) {
        Store store;
        Notifier notifier;
        store.leaderboards.CheckAchievements(c.id);
        EXPECT_FALSE(store.leaderboards.FindAchievement(0)->unlocked) << c.name << ": no condition callback";
        store.leaderboards.setConditionCallback(
            Leaderboards::AchievementCallback(&notifier, &Notifier::earned));
        store.leaderboards.CheckAchievements(c.id);
        for (uint32_t id = 0; id < 3; ++id)
            EXPECT_EQ(store.leaderboards.FindAchievement(id)->unlocked, c.unlocked[id])
                << c.name << " " << id;
    }
}

// Ids are added out of order, so id 0 sits at index 1 and must be found by a scan. An unknown id
// returns nullptr.
TEST(LeaderboardsAchievements, FindsByIdAndPlatformId)
{
    Leaderboards leaderboards(nullptr);
    leaderboards.AddAchievement(5, "k5", "d5", "P5");
    leaderboards.AddAchievement(0, "k0", "d0", "P0");
    EXPECT_EQ(leaderboards.FindAchievement(0)->platformId, "P0")
        << "index 0 holds id 5: falls back to a scan";
    EXPECT_EQ(leaderboards.FindAchievement(5)->nameKey, "k5");
    EXPECT_EQ(leaderboards.FindAchievement(7), nullptr);
    EXPECT_EQ(leaderboards.FindAchievementByPlatformId("P5")->id, 5u);
    // An achievement's key is the sum of nameHash over its name key, its description key and its
    // platform id.
    EXPECT_EQ(
        leaderboards.FindAchievement(5)->key, JX::nameHash("k5") + JX::nameHash("d5") + JX::nameHash("P5"));
}

class LeaderboardsFile : public testing::Test {
protected:
    // The save file lives in the player data folder under Leaderboards::fileName.
    std::string path() const { return folders.playerData() + Leaderboards::fileName; }

    // Seals a text and writes it as leaderboards.dat.
    void writeSealed(const std::string& text) const
    {
        // Sealing with the same seal call the store's files go through lets tests hand Load a
        // document they wrote themselves.
        JX::TString sealed(text.c_str());
        ASSERT_TRUE(JX::seal(sealed, true));
        writeFile(path(), std::string(sealed.data(), sealed.length()));
    }

    // Builds one <entry> for table 0. The score is written as an unsigned 64-bit number, so a
    // negative score keeps its bit pattern.
    static std::string entryText(int64_t score, uint32_t date, const char* name, uint32_t hash)
    {
        return "<entry value=\"0\"><score value=\"" + std::to_string(static_cast<uint64_t>(score))
            + "\"/><date value=\"" + std::to_string(date) + "\"/><name value=\"" + name + "\"/><hash value=\""
            + std::to_string(hash) + "\"/></entry>";
    }

    // The hash Load checks against an entry's name and score. Changing either without recomputing
    // it makes the entry fail the check.
    static uint32_t hashOf(const char* name, int64_t score)
    {
        return JX::leaderboardEntryHash(name, Leaderboard_Score::fromS64(score));
    }

    SlotFolders folders;
};

// Names with &, <, > and a tab must survive the save and load. The loaded Store gets the same
// default entry so that its ranking can equal the saved one, which includes "fixed".
TEST_F(LeaderboardsFile, RoundTrip)
{
    Store saved;
    saved.leaderboards.AddDefaultEntries(saved.table, {{"fixed", 150}});
    saved.submit("Ann & <Bo>", 300);
    saved.submit("tab\there", 200);
    saved.submit("last", 100);
    saved.leaderboards.UnlockAchievement(2);
    saved.leaderboards.Register("Cy \"C\"", "cy@d.e");
    // A successful Save clears the dirty flag.
    ASSERT_TRUE(saved.leaderboards.Save());
    EXPECT_FALSE(saved.leaderboards.isDirty());

    Store loaded;
    loaded.leaderboards.AddDefaultEntries(loaded.table, {{"fixed", 150}});
    ASSERT_EQ(loaded.leaderboards.Load(), JX::FileLoad::Loaded);
    EXPECT_EQ(loaded.ranking(), saved.ranking());
    for (unsigned rank = 1; rank <= saved.table->localEntries().count(); ++rank)
        EXPECT_EQ(loaded.table->localAt(rank)->date, saved.table->localAt(rank)->date) << rank;
    // The unlock comes back, but no notification is queued again on load.
    EXPECT_TRUE(loaded.leaderboards.FindAchievement(2)->unlocked);
    EXPECT_FALSE(loaded.leaderboards.FindAchievement(1)->unlocked);
    EXPECT_EQ(loaded.leaderboards.notificationCount(), 0u);
    // The registered name "Cy \"C\"" comes back in its cleaned form, "Cy  C".
    EXPECT_STREQ(loaded.leaderboards.playerName().c_str(), "Cy  C");
    EXPECT_STREQ(loaded.leaderboards.playerMail().c_str(), "cy@d.e");
    EXPECT_FALSE(loaded.leaderboards.isDirty());
}

TEST_F(LeaderboardsFile, EverySaveDiffers)
{
    // A fixed seed makes the run repeatable. Two saves of unchanged data must still give different
    // bytes, and the file must contain no NUL byte.
    JX::seed(2024);
    Store store;
    store.submit("a", 1);
    ASSERT_TRUE(store.leaderboards.Save());
    const std::string first = readFile(path());
    ASSERT_TRUE(store.leaderboards.Save());
    EXPECT_NE(readFile(path()), first);
    EXPECT_EQ(first.find('\0'), std::string::npos);
}

// Load still reports Loaded, but it drops entries whose score or name no longer match their hash,
// entries dated 0, and entries for an unknown table.
TEST_F(LeaderboardsFile, EditedEntriesDisappear)
{
    struct Case {
        const char* name;
        std::string entries;
        std::vector<std::string> expected;
    } cases[] = {
        {"intact", entryText(300, 5, "a", hashOf("a", 300)) + entryText(200, 5, "b", hashOf("b", 200)),
            {"a=300", "b=200"}},
        {"score raised in the file",
            entryText(9000, 5, "a", hashOf("a", 300)) + entryText(200, 5, "b", hashOf("b", 200)), {"b=200"}},
        {"name changed in the file",
            entryText(300, 5, "z", hashOf("a", 300)) + entryText(200, 5, "b", hashOf("b", 200)), {"b=200"}},
        {"dated 0", entryText(300, 0, "a", hashOf("a", 300)), {}},
        {"unknown table", "<entry value=\"9\"><score value=\"5\"/><date value=\"5\"/></entry>", {}},
    };
    for (const Case& c : cases) {
        writeSealed("<leaderboard>" + c.entries + "</leaderboard>");
        Store store;
        EXPECT_EQ(store.leaderboards.Load(), JX::FileLoad::Loaded) << c.name;
        EXPECT_EQ(store.ranking(), c.expected) << c.name;
    }
}

// With a cap of 2, the entry "x" has a bad hash and a score of 9000. It would rank first, but it
// is dropped, so the genuine b=200 keeps its place.
TEST_F(LeaderboardsFile, EditedEntryCannotPushOutAGenuineOne)
{
    writeSealed("<leaderboard>" + entryText(300, 5, "a", hashOf("a", 300)) + entryText(9000, 5, "x", 1)
        + entryText(200, 5, "b", hashOf("b", 200)) + "</leaderboard>");
    Store full(2);
    ASSERT_EQ(full.leaderboards.Load(), JX::FileLoad::Loaded);
    EXPECT_EQ(full.ranking(), (std::vector<std::string> {"a=300", "b=200"}));
}

TEST_F(LeaderboardsFile, DamagedOrMissingFileIsNotRead)
{
    Store saved;
    saved.submit("a", 300);
    ASSERT_TRUE(saved.leaderboards.Save());
    std::string bytes = readFile(path());
    // Flipping one bit in the middle of the sealed bytes must make the whole file unreadable.
    bytes[bytes.size() / 2] ^= 0x01;
    writeFile(path(), bytes);

    Store damaged;
    damaged.leaderboards.AddDefaultEntries(damaged.table, {{"fixed", 50}});
    EXPECT_NE(damaged.leaderboards.Load(), JX::FileLoad::Loaded);
    // A failed load leaves the default entries that were set up before it.
    EXPECT_EQ(damaged.ranking(), (std::vector<std::string> {"fixed=50"}));

    std::remove(path().c_str());
    Store missing;
    EXPECT_NE(missing.leaderboards.Load(), JX::FileLoad::Loaded);
}

TEST_F(LeaderboardsFile, FailedSaveKeepsTheStoreChanged)
{
    Store store;
    store.submit("a", 1);
    // Pointing the player data slot at a folder that does not exist makes the write fail. Save
    // returns false, and the store stays dirty so a later save can retry.
    JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_PlayerData, "/nonexistent-tolvik-folder/");
    EXPECT_FALSE(store.leaderboards.Save());
    EXPECT_TRUE(store.leaderboards.isDirty());
}

// A reply of the score service with ranked rows given worst first.
std::string fetchReply(int rows)
{
    std::string reply = "<reply>";
    // Writes ranks from rows down to 1, so the parser must sort. With 25 rows, the first row
    // written is n25 with rank 25 and score 975.
    for (int rank = rows; rank >= 1; --rank)
        reply += "<online_entry value=\"CASH_ONLINE\"><rank value=\"" + std::to_string(rank)
            + "\"/><score value=\"" + std::to_string(1000 - rank) + "\"/><date value=\"7\"/><name value=\"n"
            + std::to_string(rank) + "\"/></online_entry>";
    return reply + "</reply>";
}

// SetTimeRange returns true only when the range changes.
TEST(LeaderboardsOnline, FetchesOnDemandAndSorts)
{
    Store store;
    RecordingService service;
    service.reply = fetchReply(25);
    store.leaderboards.setService(&service);
    ASSERT_TRUE(store.leaderboards.SetTimeRange(Leaderboards::TimeRange_Weekly));
    EXPECT_FALSE(store.leaderboards.SetTimeRange(Leaderboards::TimeRange_Weekly));

    // Passing false asks for the online list. The first request triggers one fetch, and that fetch
    // then serves ranks 1 to 25. Rank 26 is past the reply, and the local list is empty.
    const Leaderboard_TableEntry* first = store.leaderboards.EntryAt(store.table, 1, false);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name.c_str(), "n1");
    EXPECT_STREQ(store.leaderboards.EntryAt(store.table, 25, false)->name.c_str(), "n25");
    EXPECT_EQ(store.leaderboards.EntryAt(store.table, 26, false), nullptr);
    EXPECT_EQ(store.leaderboards.EntryAt(store.table, 1, true), nullptr) << "local list is empty";
    EXPECT_EQ(service.fetches, 1);

    // Changing the range clears the online rows.
    store.leaderboards.SetTimeRange(Leaderboards::TimeRange_Daily);
    EXPECT_TRUE(store.table->onlineEntries().empty());
}

// An empty reply still marks the table fetched, so asking again does not fetch again. Only a range
// change starts a second fetch.
TEST(LeaderboardsOnline, EmptyFetchReadsAsEmptyUntilTheRangeChanges)
{
    Store store;
    RecordingService service;
    service.reply = "<reply/>";
    store.leaderboards.setService(&service);
    store.leaderboards.SetTimeRange(Leaderboards::TimeRange_AllTime);
    EXPECT_EQ(store.leaderboards.EntryAt(store.table, 1, false), nullptr);
    EXPECT_EQ(store.leaderboards.EntryAt(store.table, 1, false), nullptr);
    EXPECT_EQ(service.fetches, 1);
    store.leaderboards.SetTimeRange(Leaderboards::TimeRange_Daily);
    store.leaderboards.EntryAt(store.table, 1, false);
    EXPECT_EQ(service.fetches, 2);
}

// Formats each message as "code:text" and counts table update calls.
struct MessageLog {
    void message(int code, const JX::TString& text)
    {
        messages.push_back(std::to_string(code) + ":" + text.c_str());
    }
    void updated(Leaderboard_Table*) { ++updates; }
    std::vector<std::string> messages;
    int updates = 0;
};

// Rows with the same name and score are dropped even when their ranks differ. A filler row is kept
// only when no ranked row arrived. After onlinesync, filler rows are dropped from lists that hold
// other rows. A message with code 0 and no text does not reach the callback.
TEST(LeaderboardsOnline, ReadsServiceReplies)
{
    struct Case {
        const char* name;
        const char* reply;
        std::vector<std::string> online;
        std::vector<std::string> messages;
    } cases[] = {
        {"duplicate rows dropped",
            "<r><online_entry value='CASH_ONLINE'><rank value='1'/><score value='5'/><name "
            "value='a'/></online_entry>"
            "<online_entry value='CASH_ONLINE'><rank value='2'/><score value='5'/><name "
            "value='a'/></online_entry></r>",
            {"a"}, {}},
        {"unranked row only when nothing else came",
            "<r><online_entry value='CASH_ONLINE'><filler value=''/></online_entry></r>", {"(filler)"}, {}},
        {"unranked row after a ranked one is ignored",
            "<r><online_entry value='CASH_ONLINE'><rank value='1'/><score value='5'/><name "
            "value='a'/></online_entry>"
            "<online_entry value='CASH_ONLINE'><filler value=''/></online_entry></r>",
            {"a"}, {}},
        {"online sync drops fillers from longer lists",
            "<r><onlinesync value=''/>"
            "<online_entry value='CASH_ONLINE'><rank value='1'/><filler value=''/><score "
            "value='5'/></online_entry>"
            "<online_entry value='CASH_ONLINE'><rank value='2'/><score value='4'/><name "
            "value='b'/></online_entry></r>",
            {"b"}, {}},
        {"message with code", "<r><code value='3'/><message value='hello'/></r>", {}, {"3:hello"}},
        {"code 0 and no text: no message", "<r><code value='0'/><message value=''/></r>", {}, {}},
    };
    for (const Case& c : cases) {
        Store store;
        MessageLog log;
        store.leaderboards.setMessageCallback(Leaderboards::MessageCallback(&log, &MessageLog::message));
        store.leaderboards.setTableUpdatedCallback(Leaderboards::TableCallback(&log, &MessageLog::updated));
        EXPECT_TRUE(store.leaderboards.ParseDocument(c.reply)) << c.name;
        std::vector<std::string> online;
        for (const Leaderboard_TableEntry* entry : store.table->onlineEntries())
            online.push_back(entry->filler && entry->name.empty() ? "(filler)" : entry->name.c_str());
        EXPECT_EQ(online, c.online) << c.name;
        EXPECT_EQ(log.messages, c.messages) << c.name;
    }
}

// onlinesync with <achievement value='AID_B'/> unlocks and marks synced the achievement with that
// platform id, which is id 1. The store does not become dirty, and the table update callback fires
// once.
TEST(LeaderboardsOnline, SyncUnlocksByPlatformId)
{
    Store store;
    MessageLog log;
    store.leaderboards.setTableUpdatedCallback(Leaderboards::TableCallback(&log, &MessageLog::updated));
    EXPECT_TRUE(store.leaderboards.ParseDocument(
        "<r><onlinesync value=''/><achievement value='AID_B'/>"
        "<online_entry value='CASH_ONLINE'><rank value='1'/><score value='5'/>"
        "</online_entry></r>"));
    EXPECT_TRUE(store.leaderboards.FindAchievement(1)->unlocked);
    EXPECT_TRUE(store.leaderboards.FindAchievement(1)->synced);
    EXPECT_FALSE(store.leaderboards.isDirty());
    EXPECT_EQ(log.updates, 1);
}

} // namespace
