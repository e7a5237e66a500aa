#include "../appcore/SlotFolders.h"
#include "TestHttpServer.h"

#include "appcore/Locale.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "data/LinkOpener.h"
#include "data/SealKey.h"
#include "online/Leaderboards.h"
#include "online/OnlineScoreService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using JX::Leaderboard_Score;
using JX::Leaderboard_Table;
using JX::Leaderboard_TableEntry;
using JX::Leaderboards;
using JX::OnlineScoreService;

namespace {

constexpr const char* key = JX::SealKey::defaultQueryKey;
constexpr const char* registered = "<leaderboard><code value=\"0\"/><message value=\"\"/></leaderboard>";

JX::WebAccess::Limits quickLimits()
{
    JX::WebAccess::Limits limits;
    limits.connectMilliseconds = 1000;
    limits.receiveMilliseconds = 1000;
    limits.totalMilliseconds = 3000;
    return limits;
}

// A store with a cash table and a time table, talking to the service at a host.
struct Game {
    Game()
        : store(&settings)
        , service(settings, texts, quickLimits())
    {
        cash = store.AddTable(0, "CASH", "CASH_ONLINE", JX::Leaderboard_ScoreMoney, 12);
        time = store.AddTable(1, "TIME", "TIME_ONLINE", JX::Leaderboard_ScoreTime, 12);
        store.setService(&service);
    }

    void useHost(const std::string& host) { settings.set(OnlineScoreService::hostSetting, host.c_str()); }

    unsigned submit(const char* name, int64_t score)
    {
        Leaderboard_TableEntry entry;
        entry.score = Leaderboard_Score::fromS64(score);
        return store.SubmitScore(0, entry, name, false);
    }

    std::vector<std::string> online(Leaderboard_Table* table)
    {
        std::vector<std::string> rows;
        for (unsigned rank = 1; const Leaderboard_TableEntry* entry = store.EntryAt(table, rank, false); ++rank)
            rows.push_back(std::string(entry->name.c_str()) + "=" + std::to_string(entry->score.asS64()));
        return rows;
    }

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
    ASSERT_TRUE(game.store.Register("Ann & Bo", "ann+1@example.org"));
    EXPECT_EQ(game.submit("Ann", 1500), 1u);
    game.store.SetTimeRange(Leaderboards::TimeRange_Weekly);
    EXPECT_EQ(game.online(game.cash), (std::vector<std::string> {"Ann=900", "Bo=500"}));
    EXPECT_EQ(commands(server),
        (std::vector<std::string> {
            "cmd=register&mail=ann%2B1%40example.org&name=Ann%20%26%20Bo&os=Linux",
            "cmd=add&leaderboard=CASH_ONLINE&score=1500&mail=ann%2B1%40example.org&os=Linux",
            "cmd=xml&leaderboard=CASH_ONLINE&start=1&count=25&timerange=2&mail=ann%2B1%40example.org&os=Linux",
        }));
}

TEST(OnlineScoreService, FetchSendsTheLocalRangeAsAllTime)
{
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    ASSERT_TRUE(game.store.Register("Ann", "a@b.c"));
    game.service.Fetch(game.store, *game.cash);
    EXPECT_EQ(commands(server).back(), "cmd=xml&leaderboard=CASH_ONLINE&start=1&count=25&timerange=1&mail=a%40b.c&os=Linux");
    EXPECT_EQ(game.cash->onlineEntries().count(), 2u);
}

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
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(OnlineScoreService, AFetchFromAReplyCallbackDoesNotStartAnother)
{
    TestHttpServer server(scoreServer);
    Game game;
    game.useHost(server.host());
    ASSERT_TRUE(game.store.Register("Ann", "a@b.c"));
    game.store.SetTimeRange(Leaderboards::TimeRange_Daily);
    struct Probe {
        Game* game;
        int calls = 0;
        void updated(Leaderboard_Table*)
        {
            ++calls;
            game->store.EntryAt(game->time, 1, false);
        }
    } probe {&game};
    game.store.setTableUpdatedCallback(JX::Closure_1<Leaderboard_Table*>(&probe, &Probe::updated));
    EXPECT_EQ(game.online(game.cash).size(), 2u);
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(server.requests().size(), 2u);
}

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
            int code = -1;
            void received(int code_, const JX::TString& text_)
            {
                code = code_;
                text = text_.c_str();
            }
        } messages;
        game.store.setMessageCallback(JX::Closure_2<int, const JX::TString&>(&messages, &Messages::received));
        EXPECT_TRUE(game.store.Register("Ann", "a@b.c")) << c.name;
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
    for (const Case& c : cases) {
        SlotFolders folders;
        TestHttpServer good(scoreServer);
        Game game;
        game.useHost(good.host());
        ASSERT_TRUE(game.store.Register("Ann", "ann@example.org")) << c.name;
        ASSERT_EQ(game.submit("Ann", 700), 1u) << c.name;
        ASSERT_TRUE(game.store.Save()) << c.name;
        const std::string saved = readFile(folders.playerData() + Leaderboards::fileName);

        TestHttpServer broken(c.handler);
        game.useHost(broken.host());
        game.store.SetTimeRange(Leaderboards::TimeRange_AllTime);
        EXPECT_TRUE(game.online(game.cash).empty()) << c.name;
        EXPECT_TRUE(game.cash->onlineFetched()) << c.name;
        const size_t asked = broken.requests().size();
        EXPECT_GE(asked, 1u) << c.name;
        EXPECT_EQ(game.store.EntryAt(game.cash, 1, false), nullptr) << c.name;
        EXPECT_EQ(broken.requests().size(), asked) << c.name << ": a failed fetch is not repeated";
        EXPECT_EQ(game.submit("Ann", 800), 1u) << c.name;
        EXPECT_STREQ(game.store.playerName().c_str(), "Ann") << c.name;
        EXPECT_FALSE(game.store.Register("Ann", "other@example.org")) << c.name;
        EXPECT_FALSE(game.store.IsRegistered()) << c.name;

        EXPECT_EQ(readFile(folders.playerData() + Leaderboards::fileName), saved) << c.name;
        ASSERT_EQ(game.cash->localEntries().count(), 2u) << c.name;
        Game reloaded;
        ASSERT_TRUE(reloaded.store.Load()) << c.name;
        ASSERT_EQ(reloaded.cash->localEntries().count(), 1u) << c.name;
        EXPECT_EQ(reloaded.cash->localAt(1)->score.asS64(), 700) << c.name;
        EXPECT_STREQ(reloaded.store.playerMail().c_str(), "ann@example.org") << c.name;
    }
}

TEST(OnlineScoreService, ADeadServiceFailsAtOnce)
{
    const RefusingPort port;
    Game game;
    game.useHost(port.host());
    EXPECT_FALSE(game.store.Register("Ann", "a@b.c"));
    EXPECT_FALSE(game.store.IsRegistered());
    EXPECT_EQ(game.submit("Ann", 10), 1u);
}

TEST(OnlineScoreService, ShowsTheBoardPageThroughTheLinkOpener)
{
    struct Recorder final : JX::LinkOpener {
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
    JX::LinkOpener::install(nullptr);
    EXPECT_EQ(recorder.opened,
        (std::vector<std::string> {
            "http://127.0.0.1:8080/ostrelscores.php?cmd=show&leaderboard=CASH_ONLINE&start=1&count=25&nav=1",
            "http://127.0.0.1:8080/ostrelscores.php?cmd=show&leaderboard=TIME_ONLINE&start=1&count=25&nav=1&css=dark",
        }));
}

} // namespace
