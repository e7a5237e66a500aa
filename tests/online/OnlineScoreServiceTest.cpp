/*
 * Drives the online score service end to end against local test HTTP servers. Each test builds a
 * Game, which wires a Leaderboards store to an OnlineScoreService through shared Settings and
 * points the host setting at a TestHttpServer. The test then triggers registration, submission or
 * fetches through the store and runs the service's frames until nothing is in flight. Each request
 * a server saw is unwrapped with the default query key by commandOfRequest, so assertions compare
 * plain command strings. The cases cover escaping, time ranges, reentrant callbacks, server
 * messages, broken and dead servers, the resend outbox on disk and at the next start, and replies
 * that arrive after a table was forgotten.
 */
#include "support/SlotFolders.h"
#include "support/TestHttpServer.h"

#include "appcore/Locale.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "data/LinkOpener.h"
#include "data/SealKey.h"
#include "online/Leaderboards.h"
#include "online/OnlineScoreService.h"

#include <gtest/gtest.h>

#include <mutex>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using JX::Leaderboard_Score;
using JX::Leaderboard_Table;
using JX::Leaderboard_TableEntry;
using JX::Leaderboards;
using JX::OnlineScoreService;

namespace {

// The default query key is used in two ways: commandOfRequest unwraps every request with it, and
// the first test checks that the key setting defaults to it.
constexpr const char* key = JX::SealKey::defaultQueryKey;
// A plain success reply with code 0 and an empty message; the message test shows that it raises no
// message callback.
constexpr const char* registered = "<leaderboard><code value=\"0\"/><message value=\"\"/></leaderboard>";

// Limits of 1, 1 and 3 seconds, which the Game hands to its service so that the broken-server
// cases fail quickly.
JX::WebAccess::Limits quickLimits()
{
    JX::WebAccess::Limits limits;
    limits.connectMilliseconds = 1000;
    limits.receiveMilliseconds = 1000;
    limits.totalMilliseconds = 3000;
    return limits;
}

// A store with a cash table and a time table, talking to the service at a host,
// with a player folder of its own unless the test gives one.
struct Game {
    // With ownFolders false, the test keeps its own SlotFolders outside the Game, so that a second
    // Game can reload from the same player folder. Settings and texts are declared before store
    // and service, which take them, so they are built first.
    explicit Game(bool ownFolders = true)
        : store(&settings)
        , service(settings, texts, quickLimits())
    {
        if (ownFolders)
            folders.emplace();
        // The ids matter. submit sends to table 0 (cash), and ShowOnlineTable(1) opens the time
        // table. The third argument is the online board name that requests and page URLs carry.
        cash = store.AddTable(0, "CASH", "CASH_ONLINE", JX::Leaderboard_ScoreMoney, 12);
        time = store.AddTable(1, "TIME", "TIME_ONLINE", JX::Leaderboard_ScoreTime, 12);
        // Links the store to the service, so that store calls such as Register, SubmitScore and
        // EntryAt reach the test servers.
        store.setService(&service);
    }

    // The service reads this setting. The first test shows that a value with a path leaves it
    // unconfigured, and the page test shows that a value with a blank opens nothing.
    void useHost(const std::string& host) { settings.set(OnlineScoreService::hostSetting, host.c_str()); }

    // Submits to table 0 (cash) with a fresh entry; the tests expect a result of 1 for each new
    // best score.
    unsigned submit(const char* name, int64_t score)
    {
        Leaderboard_TableEntry entry;
        entry.score = Leaderboard_Score::fromS64(score);
        return store.SubmitScore(0, entry, name, false);
    }

    // Runs the service's frames until nothing is in flight.
    void settle() { EXPECT_TRUE(service.Settle(store, std::chrono::seconds(60))); }

    // The same at a clock of the test's own, so that the resend interval can be stepped over.
    void settleAt(double now)
    {
        // Update always gets the test's fixed now, so the service's clock only moves when the test
        // moves it. The real clock only bounds the wait to 60 seconds, and the 2 ms sleep gives
        // the worker time to finish requests.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            service.Update(store, now);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (service.inFlight() > 0 && std::chrono::steady_clock::now() < until);
        EXPECT_EQ(service.inFlight(), 0u);
    }

    // The table's online rows: the first look asks, the reply fills the list.
    std::vector<std::string> online(Leaderboard_Table* table)
    {
        // The first look at rank 1 starts the fetch and returns nothing yet; settling lets the
        // reply fill the online list.
        store.EntryAt(table, 1, false);
        settle();
        std::vector<std::string> rows;
        // Walks ranks from 1 until EntryAt returns null, writing each row as name=score, e.g.
        // Ann=900.
        for (unsigned rank = 1; const Leaderboard_TableEntry* entry = store.EntryAt(table, rank, false); ++rank)
            rows.push_back(std::string(entry->name.c_str()) + "=" + std::to_string(entry->score.asS64()));
        return rows;
    }

    // Emplaced only when the Game owns its folders; otherwise the test's own SlotFolders are in
    // use.
    std::optional<SlotFolders> folders;
    JX::Settings settings;
    JX::Locale texts;
    Leaderboards store;
    OnlineScoreService service;
    Leaderboard_Table* cash;
    Leaderboard_Table* time;
};

// The commands a server received, without their salt.
std::vector<std::string> commands(const TestHttpServer& server)
{
    std::vector<std::string> out;
    for (const std::string& request : server.requests()) {
        std::string command = commandOfRequest(request, key);
        // Drops everything from the last &salt= on, so that expected strings need not know each
        // request's salt.
        command.erase(command.rfind("&salt="));
        out.push_back(command);
    }
    return out;
}

// Answers a registration and a fetch of the cash table (rows out of order).
void scoreServer(TestHttpServer&, int socket, const std::string& request)
{
    const std::string command = commandOfRequest(request, key);
    std::string body = registered;
    // rfind at position 0 can only match at the start, so this is a prefix test for a cash-table
    // fetch. Every other command gets the plain success reply.
    if (command.rfind("cmd=xml&leaderboard=CASH_ONLINE", 0) == 0)
        body = "<leaderboard>"
               "<online_entry value=\"CASH_ONLINE\"><rank value=\"2\"/><score value=\"500\"/>"
               "<date value=\"1700000000\"/><name value=\"Bo\"/></online_entry>"
               "<online_entry value=\"CASH_ONLINE\"><rank value=\"1\"/><score value=\"900\"/>"
               "<date value=\"1700000001\"/><name value=\"Ann\"/></online_entry>"
               "</leaderboard>";
    TestHttpServer::sendAll(socket, TestHttpServer::reply(body));
}

TEST(OnlineScoreService, HostAndKeyAreSettingsWithDefaults)
{
    Game game;
    EXPECT_STREQ(game.settings.get(OnlineScoreService::hostSetting).c_str(), "127.0.0.1:8080");
    EXPECT_STREQ(game.settings.get(OnlineScoreService::keySetting).c_str(), key);
    EXPECT_EQ(std::strlen(key), 11u);
    EXPECT_TRUE(game.service.isConfigured());
    game.useHost("elsewhere/path");
    EXPECT_FALSE(game.service.isConfigured());
}

TEST(OnlineScoreService, RegistersAddsAndFetchesWithEscapedValues)
{
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    // The name and mail hold &, blanks, + and @. The expected commands show them percent-encoded,
    // e.g. & as %26, + as %2B and @ as %40.
    ASSERT_TRUE(game.store.Register("Ann & Bo", "ann+1@example.org"));
    game.settle();
    EXPECT_EQ(game.submit("Ann", 1500), 1u);
    game.settle();
    // The weekly range is sent as timerange=2 in the fetch below.
    game.store.SetTimeRange(Leaderboards::TimeRange_Weekly);
    EXPECT_EQ(game.online(game.cash), (std::vector<std::string> {"Ann=900", "Bo=500"}));
    // The order is register, add, fetch. Add and fetch carry the mail and os=Linux, and the fetch
    // asks for 25 rows from rank 1.
    EXPECT_EQ(commands(server),
        (std::vector<std::string> {
            "cmd=register&mail=ann%2B1%40example.org&name=Ann%20%26%20Bo&os=Linux",
            "cmd=add&leaderboard=CASH_ONLINE&score=1500&mail=ann%2B1%40example.org&os=Linux",
            "cmd=xml&leaderboard=CASH_ONLINE&start=1&count=25&timerange=2&mail=ann%2B1%40example.org&os=Linux",
        }));
}

// A direct Fetch, with no range chosen on the store, sends timerange=1, and the reply's two rows
// land in the cash table's online list.
TEST(OnlineScoreService, FetchSendsTheLocalRangeAsAllTime)
{
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    ASSERT_TRUE(game.store.Register("Ann", "a@b.c"));
    game.service.Fetch(game.store, *game.cash);
    game.settle();
    EXPECT_EQ(commands(server).back(), "cmd=xml&leaderboard=CASH_ONLINE&start=1&count=25&timerange=1&mail=a%40b.c&os=Linux");
    EXPECT_EQ(game.cash->onlineEntries().count(), 2u);
}

// Before registering, a look at the cash table sends nothing and queues nothing. After
// registering, a table with an empty online name sends nothing either, so the single request seen
// is the registration.
TEST(OnlineScoreService, FetchesOnlyForARegisteredPlayerAndANamedTable)
{
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    Leaderboard_Table* local = game.store.AddTable(2, "LOCAL", "", JX::Leaderboard_ScoreMoney, 12);
    game.store.SetTimeRange(Leaderboards::TimeRange_AllTime);
    EXPECT_EQ(game.store.EntryAt(game.cash, 1, false), nullptr);
    EXPECT_TRUE(server.requests().empty());
    ASSERT_TRUE(game.store.Register("Ann", "a@b.c"));
    EXPECT_EQ(game.store.EntryAt(local, 1, false), nullptr);
    game.settle();
    EXPECT_EQ(server.requests().size(), 1u);
}

// The table-updated callback looks at the time table from inside reply handling. The callback runs
// twice, yet the server sees only the registration and the cash fetch, so the look made from the
// callback sends no request.
TEST(OnlineScoreService, AFetchFromAReplyCallbackDoesNotStartAnother)
{
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    ASSERT_TRUE(game.store.Register("Ann", "a@b.c"));
    game.settle();
    game.store.SetTimeRange(Leaderboards::TimeRange_Daily);
    struct Probe {
        Game* game;
        int calls = 0;
        void updated(Leaderboard_Table*)
        {
            ++calls;
            // Re-entering the store from inside the callback is the case under test.
            game->store.EntryAt(game->time, 1, false);
        }
    } probe {&game};
    game.store.setTableUpdatedCallback(JX::Closure_1<Leaderboard_Table*>(&probe, &Probe::updated));
    EXPECT_EQ(game.online(game.cash).size(), 2u);
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(server.requests().size(), 2u);
}

// Each case gets a fresh server and game. A nonzero code with text reaches the message callback
// with both values. Code 0 with empty text leaves the sentinel -1. Registration succeeds either
// way.
TEST(OnlineScoreService, ServiceMessagesReachTheStore)
{
    struct Case {
        const char* name;
        const char* reply;
        bool called;
    } cases[] = {
        {"code and text", "<leaderboard><code value=\"3\"/><message value=\"Name taken\"/></leaderboard>", true},
        {"code 0 and no text", registered, false},
    };
    for (const Case& c : cases) {
        TestHttpServer server(TestHttpServer::replying(c.reply));
        Game game;
        game.useHost(server.host());
        struct Messages {
            std::string text;
            // -1 means never called, since the codes the cases send are 0 and 3.
            int code = -1;
            void received(int code_, const JX::TString& text_)
            {
                code = code_;
                text = text_.c_str();
            }
        } messages;
        game.store.setMessageCallback(JX::Closure_2<int, const JX::TString&>(&messages, &Messages::received));
        EXPECT_TRUE(game.store.Register("Ann", "a@b.c")) << c.name;
        game.settle();
        EXPECT_TRUE(game.store.IsRegistered()) << c.name;
        EXPECT_EQ(messages.code != -1, c.called) << c.name;
        if (c.called) {
            EXPECT_EQ(messages.code, 3) << c.name;
            EXPECT_EQ(messages.text, "Name taken") << c.name;
        }
    }
}

// Every broken service ends in a clear failure: the player ends unregistered, a
// fetched table reads as empty without asking again, and the local scores and
// the saved file stay as they were.
TEST(OnlineScoreService, ABrokenServiceLosesNothingSaved)
{
    // Sends a header with no length, then up to 1600 blocks of 64 KiB (100 MiB), stopping as soon
    // as a send fails because the client hung up.
    const auto streaming = [](TestHttpServer&, int socket, const std::string&) {
        if (!TestHttpServer::sendAll(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<leaderboard>"))
            return;
        const std::string block(64 * 1024, ' ');
        for (int i = 0; i < 1600 && TestHttpServer::sendAll(socket, block); ++i) { }
    };
    struct Case {
        const char* name;
        TestHttpServer::Handler handler;
    } cases[] = {
        {"garbage",
            [](TestHttpServer&, int socket, const std::string&) {
                TestHttpServer::sendAll(socket, TestHttpServer::reply("\x01not xml at all <<<"));
            }},
        {"a reply cut short in its body",
            [](TestHttpServer&, int socket, const std::string&) {
                TestHttpServer::sendAll(socket,
                    "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<leaderboard><online_id value=\"x@y\"/>");
            }},
        {"a whole body that is not a whole document",
            TestHttpServer::replying("<leaderboard><online_id value=\"x@y\"/><player value=\"Mallory\"/>")},
        {"a server error", TestHttpServer::replying(registered, "500 Internal Server Error")},
        {"a redirect loop",
            [](TestHttpServer&, int socket, const std::string&) {
                TestHttpServer::sendAll(socket, "HTTP/1.1 301 Moved\r\nLocation: /ostrelscores.php\r\n\r\n");
            }},
        {"100 MB", streaming},
    };
    // Each case first registers and saves one score against a working server and snapshots the
    // file. Only then does it switch the host to the broken server.
    for (const Case& c : cases) {
        SlotFolders folders;
        TestHttpServer good(scoreServer);
        Game game(false);
        game.useHost(good.host());
        ASSERT_TRUE(game.store.Register("Ann", "ann@example.org")) << c.name;
        ASSERT_EQ(game.submit("Ann", 700), 1u) << c.name;
        game.settle();
        ASSERT_TRUE(game.store.Save()) << c.name;
        // The saved leaderboard file as written after the score of 700; it must read the same at
        // the end.
        const std::string saved = readFile(folders.playerData() + Leaderboards::fileName);

        TestHttpServer broken(c.handler);
        game.useHost(broken.host());
        game.store.SetTimeRange(Leaderboards::TimeRange_AllTime);
        // The fetch fails: the online list stays empty and the table is marked failed.
        EXPECT_TRUE(game.online(game.cash).empty()) << c.name;
        EXPECT_EQ(game.cash->onlineStatus(), Leaderboard_Table::Online_Failed) << c.name;
        const size_t asked = broken.requests().size();
        EXPECT_GE(asked, 1u) << c.name;
        // A second look must not ask again, so the request count stays where it was.
        EXPECT_EQ(game.store.EntryAt(game.cash, 1, false), nullptr) << c.name;
        EXPECT_EQ(broken.requests().size(), asked) << c.name << ": a failed fetch is not repeated";
        // Local play goes on while offline: a new best still ranks 1 and the player name is kept.
        EXPECT_EQ(game.submit("Ann", 800), 1u) << c.name;
        EXPECT_STREQ(game.store.playerName().c_str(), "Ann") << c.name;
        // Registering again with another mail against the broken server leaves the player
        // unregistered.
        game.store.Register("Ann", "other@example.org");
        game.settle();
        EXPECT_FALSE(game.store.IsRegistered()) << c.name;

        // Nothing was saved during the failures. The file matches the snapshot although the table
        // now holds two local scores. A fresh Game on the same folders loads only the saved 700
        // and the first mail.
        EXPECT_EQ(readFile(folders.playerData() + Leaderboards::fileName), saved) << c.name;
        ASSERT_EQ(game.cash->localEntries().count(), 2u) << c.name;
        Game reloaded(false);
        ASSERT_EQ(reloaded.store.Load(), JX::FileLoad::Loaded) << c.name;
        ASSERT_EQ(reloaded.cash->localEntries().count(), 1u) << c.name;
        EXPECT_EQ(reloaded.cash->localAt(1)->score.asS64(), 700) << c.name;
        EXPECT_STREQ(reloaded.store.playerMail().c_str(), "ann@example.org") << c.name;
    }
}

// A port that refuses connections. Registration fails as Unreachable, the link reads Offline, and
// a local score still ranks 1.
TEST(OnlineScoreService, ADeadServiceFailsAtOnce)
{
    const RefusingPort port;
    Game game;
    game.useHost(port.host());
    game.store.Register("Ann", "a@b.c");
    game.settle();
    EXPECT_FALSE(game.store.IsRegistered());
    EXPECT_EQ(game.store.signInFailure(), Leaderboards::SignInFailure::Unreachable);
    EXPECT_EQ(game.service.link(game.store), OnlineScoreService::Link::Offline);
    EXPECT_EQ(game.submit("Ann", 10), 1u);
}

// The failure kind comes from status and message. A 403 with the taken-name message gives
// NameTaken; any other 403 message, or a 400, gives Refused.
TEST(OnlineScoreService, ARefusedSignInSaysWhetherTheNameIsTaken)
{
    using Failure = Leaderboards::SignInFailure;
    const struct {
        const char* status;
        std::string body;
        Failure failure;
    } cases[] = {
        {"403 Forbidden", "<scores><code value=\"403\"/><message value=\"That name is already taken\"/></scores>",
            Failure::NameTaken},
        {"403 Forbidden", "<scores><code value=\"403\"/><message value=\"forbidden\"/></scores>", Failure::Refused},
        {"400 Bad Request", "<scores><code value=\"400\"/><message value=\"missing or bad name\"/></scores>",
            Failure::Refused},
    };
    for (const auto& c : cases) {
        TestHttpServer server(TestHttpServer::replying(c.body, c.status));
        Game game;
        game.useHost(server.host());
        // A name whose first letter is not ASCII, sent through the same refusal paths.
        game.store.Register("\u0410nn", "a@b.c");
        game.settle();
        EXPECT_FALSE(game.store.IsRegistered()) << c.body;
        EXPECT_EQ(game.store.signInFailure(), c.failure) << c.body;
    }
}

// With no opener installed, the first call opens nothing. With the recorder, table 0 opens its
// show page, and table 1 adds css=dark once the locale holds that text. A host with a blank opens
// nothing, so two URLs result.
TEST(OnlineScoreService, ShowsTheBoardPageThroughTheLinkOpener)
{
    struct Recorder final : JX::LinkOpener {
        // open is a const override, so the list it fills is mutable.
        void open(const JX::TString& url) const override { opened.push_back(url.c_str()); }
        mutable std::vector<std::string> opened;
    } recorder;
    Game game;
    game.store.ShowOnlineTable(0);
    JX::LinkOpener::install(&recorder);
    game.store.ShowOnlineTable(0);
    game.texts.add(JX::nameHash(OnlineScoreService::cssTextKey), "dark");
    game.store.ShowOnlineTable(1);
    game.useHost("bad host");
    game.store.ShowOnlineTable(1);
    // Uninstalls before the recorder goes out of scope.
    JX::LinkOpener::install(nullptr);
    EXPECT_EQ(recorder.opened,
        (std::vector<std::string> {
            "http://127.0.0.1:8080/ostrelscores.php?cmd=show&leaderboard=CASH_ONLINE&start=1&count=25&nav=1",
            "http://127.0.0.1:8080/ostrelscores.php?cmd=show&leaderboard=TIME_ONLINE&start=1&count=25&nav=1&css=dark",
        }));
}

// The salt a request's package carries.
std::string saltOf(const std::string& request)
{
    const std::string command = commandOfRequest(request, key);
    // Everything after the last &salt=, where 6 is the length of that marker.
    return command.substr(command.rfind("&salt=") + 6);
}

// A server whose answers to adds come from a list (then 200); registrations and fetches get 200.
struct ScriptedAdds {
    // Entry n answers the n-th add as a status and body; adds counts every add seen, and the mutex
    // guards it across handler calls.
    std::vector<std::pair<const char*, std::string>> addReplies;
    size_t adds = 0;
    std::mutex mutex;

    TestHttpServer::Handler handler()
    {
        return [this](TestHttpServer&, int socket, const std::string& request) {
            std::string status = "200 OK";
            std::string body = registered;
            // Only add commands use the script; once the script runs out, adds get 200 with the
            // plain success reply.
            if (commandOfRequest(request, key).rfind("cmd=add", 0) == 0) {
                const std::lock_guard lock(mutex);
                if (adds < addReplies.size()) {
                    status = addReplies[adds].first;
                    body = addReplies[adds].second;
                }
                ++adds;
            }
            TestHttpServer::sendAll(socket, TestHttpServer::reply(body, status.c_str()));
        };
    }
};

// 409 marks a score the service already holds; 400 with this message marks a player it does not
// know.
const std::string alreadySeen = "<scores><code value=\"409\"/><message value=\"already seen\"/></scores>";
const std::string unknownPlayer = "<scores><code value=\"400\"/><message value=\"unknown player\"/></scores>";

// A score waits in the outbox (on disk) until the service takes it; a failed send
// is tried again no sooner than a minute later, with the same package.
TEST(OnlineScoreService, ScoresWaitInTheOutboxAndAreResentWithTheirSalt)
{
    ScriptedAdds script;
    // The first add gets 503, and every later one succeeds.
    script.addReplies = {{"503 Service Unavailable", ""}};
    TestHttpServer server(script.handler());
    Game game;
    game.useHost(server.host());
    game.store.Register("Ann", "a@b.c");
    // Registration and the first send both happen at time 1000, so the failed add's resend
    // interval counts from there.
    game.settleAt(1000.0);
    ASSERT_EQ(game.submit("Ann", 1500), 1u);
    game.settleAt(1000.0);
    // After the 503, the score stays in the outbox. A separate Outbox loaded from disk also sees
    // it, so the outbox was saved.
    ASSERT_EQ(game.service.outbox().size(), 1u);
    JX::Outbox onDisk;
    ASSERT_EQ(onDisk.Load(), JX::FileLoad::Loaded);
    EXPECT_EQ(onDisk.size(), 1u);

    // One second short of the resend interval, no request is made; the server still holds only the
    // registration and one add.
    game.settleAt(1000.0 + OnlineScoreService::resendSeconds - 1.0);
    EXPECT_EQ(server.requests().size(), 2u) << "not again within the minute";
    // Past the interval, the add goes again as the same request, salt included. The outbox then
    // empties in memory and on disk.
    game.settleAt(1000.0 + OnlineScoreService::resendSeconds + 1.0);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(saltOf(requests[1]), saltOf(requests[2])) << "a resend is the same package";
    EXPECT_EQ(requests[1], requests[2]);
    EXPECT_TRUE(game.service.outbox().empty());
    ASSERT_EQ(onDisk.Load(), JX::FileLoad::Loaded);
    EXPECT_TRUE(onDisk.empty());
}

// The service's answers to an add: taken, already seen (a resend it stored
// before), a player it does not know (register again, send once more), refused.
TEST(OnlineScoreService, AnswersToAnAddDecideWhetherItIsSentAgain)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> replies;
        // The command names sent after the submission. An unknown player leads to register then
        // add once more. A second unknown-player answer sends nothing further, and the score is
        // dropped.
        std::vector<std::string> commands;
    } cases[] = {
        {"taken", {}, {"add"}},
        {"already seen", {{"409 Conflict", alreadySeen}}, {"add"}},
        {"unknown player", {{"400 Bad Request", unknownPlayer}}, {"add", "register", "add"}},
        {"unknown player twice", {{"400 Bad Request", unknownPlayer}, {"400 Bad Request", unknownPlayer}},
            {"add", "register", "add"}},
        {"refused", {{"400 Bad Request", "<scores><code value=\"400\"/><message value=\"bad score\"/></scores>"}},
            {"add"}},
    };
    for (const Case& c : cases) {
        ScriptedAdds script;
        script.addReplies = c.replies;
        TestHttpServer server(script.handler());
        Game game;
        game.useHost(server.host());
        game.store.Register("Ann", "a@b.c");
        game.settle();
        const size_t before = server.requests().size();
        game.submit("Ann", 1500);
        game.settle();
        std::vector<std::string> sent;
        const std::vector<std::string> requests = server.requests();
        for (size_t i = before; i < requests.size(); ++i) {
            const std::string command = commandOfRequest(requests[i], key);
            // Takes the word between cmd= (4 characters) and the first &, e.g. add from
            // cmd=add&leaderboard=CASH_ONLINE.
            sent.push_back(command.substr(4, command.find('&') - 4));
        }
        EXPECT_EQ(sent, c.commands) << c.name;
        // Every case ends with an empty outbox and a registered player, whatever the add's answer.
        EXPECT_TRUE(game.service.outbox().empty()) << c.name << ": settled, sent again or dropped";
        EXPECT_TRUE(game.store.IsRegistered()) << c.name;
    }
}

// Scores earned in an earlier run go out at the next start.
TEST(OnlineScoreService, TheOutboxIsSentAtTheNextStart)
{
    SlotFolders folders;
    JX::Outbox earlier;
    // An outbox saved as if by an earlier run: the cash board, score 700, salt 77 and a mail.
    ASSERT_TRUE(earlier.add(JX::OutboxEntry {"CASH_ONLINE", 700, 77, "a@b.c"}));
    ASSERT_TRUE(earlier.Save());
    TestHttpServer server(TestHttpServer::replying(registered));
    Game next(false);
    next.useHost(server.host());
    // LoadOutbox reads the file into the service. Settling then sends the add with no registration
    // first, carrying the stored salt 77.
    next.service.LoadOutbox();
    ASSERT_EQ(next.service.outbox().size(), 1u);
    next.settle();
    ASSERT_EQ(commands(server), (std::vector<std::string> {"cmd=add&leaderboard=CASH_ONLINE&score=700&mail=a%40b.c&os=Linux"}));
    EXPECT_EQ(saltOf(server.requests()[0]), "77");
    EXPECT_TRUE(next.service.outbox().empty());
}

// A fetch whose table was emptied meanwhile (another time span, the screen closed) is dropped.
TEST(OnlineScoreService, AReplyForAClosedScreenIsDropped)
{
    // A fetch starts, and ForgetOnline clears the table while it is in flight. The late reply is
    // dropped, leaving the table Idle with no rows. A new look fetches again and loads both rows.
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    game.store.Register("Ann", "a@b.c");
    game.settle();
    game.store.SetTimeRange(Leaderboards::TimeRange_AllTime);
    EXPECT_EQ(game.store.EntryAt(game.cash, 1, false), nullptr);
    EXPECT_EQ(game.cash->onlineStatus(), Leaderboard_Table::Online_Loading);
    game.store.ForgetOnline();
    game.settle();
    EXPECT_EQ(game.cash->onlineStatus(), Leaderboard_Table::Online_Idle);
    EXPECT_TRUE(game.cash->onlineEntries().empty());
    EXPECT_EQ(game.online(game.cash), (std::vector<std::string> {"Ann=900", "Bo=500"}));
    EXPECT_EQ(game.cash->onlineStatus(), Leaderboard_Table::Online_Loaded);
}

} // namespace
