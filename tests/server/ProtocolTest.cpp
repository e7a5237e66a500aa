// The score protocol against the real tolvik-server on 127.0.0.1 with a
// temporary SQLite file, spoken as the game speaks it.
#include "support/HttpClient.h"
#include "support/ServerProcess.h"

#include "support/TempFolder.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The mail addresses are the players' ids in the protocol; the replies below must never show them.
constexpr const char* annMail = "ann@example.org";
constexpr const char* bobMail = "bob@example.org";

// Only the status and body of an HTTP response, which is all the tests compare.
struct Reply {
    int status = 0;
    std::string body;
};

// Each test gets a real server on a fresh SQLite file in its own temporary folder, with a rate
// limit high enough for the bursts of requests the tests send.
class ProtocolTest : public testing::Test {
protected:
    Reply get(const std::string& target)
    {
        // A plain GET of the target on the port the server reported.
        const HttpResponse response = httpGet(server_.port(), target);
        return {response.status, response.body};
    }
    // Each call packages the command with the next salt, so sending the same command twice is not
    // refused as a replay; the salts start above 1000 and stay apart from the small salts that
    // tests pass to packageOf directly.
    Reply send(const std::string& command) { return get(queryTarget(packageOf(command, ++salt_))); }

    // The names of a fetch reply in their order, with their ranks.
    static std::vector<std::string> rankedNames(const std::string& body)
    {
        // Captures the rank, score and name of each row; the date must be there but is not kept.
        static const std::regex row(R"re(<rank value="(\d+)"/><score value="(\d+)"/><date value="\d+"/><name value="([^"]*)"/>)re");
        std::vector<std::string> names;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1].str() + ":" + (*it)[3].str() + ":" + (*it)[2].str());
        return names;
    }

    // A failed ASSERT here returns only from this helper, not from the test.
    void registerPlayers()
    {
        ASSERT_EQ(send(std::string("cmd=register&mail=") + annMail + "&name=Ann").status, 200);
        ASSERT_EQ(send(std::string("cmd=register&mail=") + bobMail + "&name=Bob").status, 200);
    }

    // Opens the server's database file directly, beside the running server, and compares the
    // stored counts; the -1 starting values make a count that was never written stand out.
    void expectStored(int64_t scores, int64_t players)
    {
        std::string message;
        auto store = JX::SqliteScoreStore::open(database_, message);
        ASSERT_TRUE(store) << message;
        // -1 cannot be a real count, so a count() that returned true without writing fails the
        // comparisons.
        int64_t storedScores = -1;
        int64_t storedPlayers = -1;
        ASSERT_TRUE(store->count(storedScores, storedPlayers));
        EXPECT_EQ(storedScores, scores);
        EXPECT_EQ(storedPlayers, players);
    }

    TempFolder folder_;
    std::string database_ = folder_ / "scores.sqlite";
    // Members are built in declaration order: the folder, then the database path inside it, then
    // the server with that path; putting server_ first would start it with an empty path.
    ServerProcess server_{{"--database", database_, "--rate-limit", "100000"}};
    unsigned salt_ = 1000;
};

TEST_F(ProtocolTest, RegistersAddsAndFetchesEveryTimeRangeRanked)
{
    // A port of zero or less means the server did not start; its first output line says why.
    ASSERT_GT(server_.port(), 0) << server_.firstLine();
    const Reply registered = send(std::string("cmd=register&mail=") + annMail + "&name=Ann");
    ASSERT_EQ(registered.status, 200);
    // The register reply repeats the mail as online_id, unlike the fetch replies below, which must
    // not show it.
    EXPECT_NE(registered.body.find("<online_id value=\"ann@example.org\"/><player value=\"Ann\"/>"), std::string::npos);
    ASSERT_EQ(send(std::string("cmd=register&mail=") + bobMail + "&name=Bob").status, 200);

    const struct {
        const char* board;
        const char* mail;
        const char* score;
    } adds[] = {
        {"DORUREVARAR", annMail, "500"}, {"DORUREVARAR", bobMail, "900"}, {"DORUREVARAR", annMail, "18446744073709551615"},
        {"CHALLENGE10", bobMail, "42"}, {"DORUREVARAR", bobMail, "500"},
    };
    // Ann adds 500 and the largest uint64_t, Bob 900 and 500 to one board, and Bob adds 42 to
    // another board.
    for (const auto& add : adds)
        ASSERT_EQ(send(std::string("cmd=add&leaderboard=") + add.board + "&score=" + add.score + "&mail=" + add.mail).status, 200);

    // Each player once, with their best score; every score is still stored.
    const std::vector<std::string> casino = {"1:Ann:18446744073709551615", "2:Bob:900"};
    // Every score was just written, so each time range holds them all and must give the same
    // ranking: each player once, with their best score.
    for (const char* range : {"0", "1", "2", "3"}) {
        const Reply fetched = send(std::string("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=") + range + "&mail=" + bobMail);
        ASSERT_EQ(fetched.status, 200);
        EXPECT_EQ(rankedNames(fetched.body), casino) << "time range " << range;
        // The fetch names a player's mail, but the reply must not show any.
        EXPECT_EQ(fetched.body.find("@example.org"), std::string::npos) << "a mail address was shown";
    }
    // Start 2 with count 2 over two players leaves only rank 2; ranks stay counted from the top of
    // the board, not from start.
    const Reply second = send(std::string("cmd=xml&leaderboard=DORUREVARAR&start=2&count=2&timerange=1&mail=") + annMail);
    EXPECT_EQ(rankedNames(second.body), (std::vector<std::string>{"2:Bob:900"}));
    // All five scores are stored, though the ranking shows only two rows.
    expectStored(5, 2);
    const Reply other = send(std::string("cmd=xml&leaderboard=CHALLENGE10&start=1&count=25&timerange=1&mail=") + annMail);
    EXPECT_EQ(rankedNames(other.body), (std::vector<std::string>{"1:Bob:42"}));
    // A board with no scores still answers 200, with no rows.
    const Reply empty = send(std::string("cmd=xml&leaderboard=CHALLENGE30&start=1&count=25&timerange=1&mail=") + annMail);
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(rankedNames(empty.body).empty());
}

TEST_F(ProtocolTest, ValuesArePercentDecoded)
{
    // The escapes decode to '+', '@', spaces, '&', '=' and '%', so the mail and name are only
    // whole after decoding each value.
    const Reply registered = send("cmd=register&mail=ann%2B1%40example.org&name=Ann%20%26%20Bo%20%3D%201%25");
    ASSERT_EQ(registered.status, 200);
    // The decoded '&' is escaped again as &amp; in the XML reply.
    EXPECT_NE(registered.body.find("<online_id value=\"ann+1@example.org\"/><player value=\"Ann &amp; Bo = 1%\"/>"),
        std::string::npos) << registered.body;
    ASSERT_EQ(send("cmd=add&leaderboard=DORUREVARAR&score=5&mail=ann%2B1%40example.org").status, 200);
    const Reply fetched = send("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=1&mail=ann%2B1%40example.org");
    // The decoded mail finds the same player for the add and the fetch.
    EXPECT_EQ(rankedNames(fetched.body), (std::vector<std::string>{"1:Ann &amp; Bo = 1%:5"}));
}

TEST_F(ProtocolTest, SameCommandWithDifferentSaltsIsAcceptedTwice)
{
    registerPlayers();
    const std::string add = std::string("cmd=add&leaderboard=DORUREVARAR&score=77&mail=") + annMail;
    // One command with salts 1 and 2 gives two different packages, and both must be stored.
    const std::string first = packageOf(add, 1);
    const std::string second = packageOf(add, 2);
    ASSERT_NE(first, second);
    EXPECT_EQ(get(queryTarget(first)).status, 200);
    EXPECT_EQ(get(queryTarget(second)).status, 200);
    expectStored(2, 2);
}

TEST_F(ProtocolTest, AReplayedPackageIsRefusedAndStoredOnce)
{
    registerPlayers();
    // A fixed salt, so that the very same package can be sent again.
    const std::string add = queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&score=77&mail=") + annMail, 5));
    EXPECT_EQ(get(add).status, 200);
    for (int i = 0; i < 4; ++i) {
        const Reply replayed = get(add);
        // Each resend of the exact package is refused with 409 and the same short body, however
        // often it comes.
        EXPECT_EQ(replayed.status, 409);
        EXPECT_EQ(replayed.body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<scores><code value=\"409\"/><message value=\"already seen\"/></scores>");
    }
    // The rename to Eve, then a rename back to Ann; replaying the first must be refused, or the
    // name would flip to Eve again.
    const std::string rename = queryTarget(packageOf(std::string("cmd=register&mail=") + annMail + "&name=Eve", 6));
    EXPECT_EQ(get(rename).status, 200);
    EXPECT_EQ(get(queryTarget(packageOf(std::string("cmd=register&mail=") + annMail + "&name=Ann", 7))).status, 200);
    EXPECT_EQ(get(rename).status, 409) << "a replayed registration renamed the player again";
    // The same salt from another player is another package.
    EXPECT_EQ(send(std::string("cmd=add&leaderboard=DORUREVARAR&score=77&mail=") + bobMail).status, 200);
    // Bob's package has the salt of Ann's first add and is still kept, so the server must tell
    // packages apart by mail as well as by salt.
    EXPECT_EQ(get(queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&score=77&mail=") + bobMail, 5))).status, 200);
    // Fetches change nothing and may be repeated.
    const std::string fetch = queryTarget(packageOf(std::string("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=1&mail=") + annMail, 8));
    EXPECT_EQ(get(fetch).status, 200);
    EXPECT_EQ(get(fetch).status, 200);
    // Three scores: Ann's 77 once and Bob's two; the replays added nothing.
    expectStored(3, 2);
    const Reply names = get(fetch);
    // The refused replay left the name Ann.
    EXPECT_NE(names.body.find("<name value=\"Ann\"/>"), std::string::npos) << names.body;
}

TEST_F(ProtocolTest, AnAddOfAnUnknownMailIsRefusedAsUnknownPlayer)
{
    // The mail was never registered, so the add is refused with its own message and nothing is
    // stored.
    const Reply reply = send("cmd=add&leaderboard=DORUREVARAR&score=5&mail=eve@example.org");
    EXPECT_EQ(reply.status, 400);
    EXPECT_NE(reply.body.find("<message value=\"unknown player\"/>"), std::string::npos) << reply.body;
    expectStored(0, 0);
}

TEST_F(ProtocolTest, NamesWithAccentsAndSymbolsAreAccepted)
{
    // The name's UTF-8 is sent as it is, without percent escapes.
    const Reply registered = send("cmd=register&mail=zoe@example.org&name=Zo\u00EB \u2660 \u5F20\u4F1F \U0001F0A1");
    EXPECT_EQ(registered.status, 200) << registered.body;
}

TEST_F(ProtocolTest, ANameThatLooksLikeAnotherPlayersIsRefusedAsTaken)
{
    registerPlayers();
    // The three tries fail for different reasons (a look-alike, an exact match, a refused joiner),
    // so only a 4xx or 5xx status is checked here; after each, still no third player.
    for (const char* name : {"%D0%90nn", "Ann", "A%CD%8Fnn"}) { // Cyrillic A; the same; with U+034F
        const Reply taken = send(std::string("cmd=register&mail=eve@example.org&name=") + name);
        EXPECT_GE(taken.status, 400) << name;
        expectStored(0, 2);
    }
    const Reply taken = send("cmd=register&mail=eve@example.org&name=%D0%90nn");
    // A look-alike of another player's name is refused with 403 and this message.
    EXPECT_EQ(taken.status, 403);
    EXPECT_NE(taken.body.find("<message value=\"That name is already taken\"/>"), std::string::npos) << taken.body;
    // The player who has the name may write it either way; a free name is taken at once.
    EXPECT_EQ(send(std::string("cmd=register&mail=") + annMail + "&name=%D0%90nn").status, 200);
    // A name that no other player holds is accepted at once.
    EXPECT_EQ(send("cmd=register&mail=eve@example.org&name=Eve").status, 200);
    // Eve is the third player; no score was added.
    expectStored(0, 3);
}

TEST_F(ProtocolTest, RepeatedReadsShowEveryNewScoreAndName)
{
    registerPlayers();
    // The fetch and the HTML page read the same board; the page gives no start or count.
    const std::string fetch = std::string("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=2&mail=") + annMail;
    const std::string page = "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR";
    // Before any score both are empty of Ann.
    EXPECT_TRUE(rankedNames(send(fetch).body).empty());
    EXPECT_EQ(get(page).body.find("Ann"), std::string::npos);
    ASSERT_EQ(send(std::string("cmd=add&leaderboard=DORUREVARAR&score=10&mail=") + annMail).status, 200);
    ASSERT_EQ(send(std::string("cmd=add&leaderboard=CHALLENGE10&score=20&mail=") + bobMail).status, 200);
    // Reads that ran before the add must not be answered again afterwards, and the other board's
    // score must not show here.
    EXPECT_EQ(rankedNames(send(fetch).body), (std::vector<std::string>{"1:Ann:10"}));
    EXPECT_NE(get(page).body.find(">Ann<"), std::string::npos);
    ASSERT_EQ(send(std::string("cmd=register&mail=") + annMail + "&name=Annie").status, 200);
    // A rename must show on the next read of the same target.
    EXPECT_EQ(rankedNames(send(fetch).body), (std::vector<std::string>{"1:Annie:10"}));
    EXPECT_NE(get(page).body.find(">Annie<"), std::string::npos);
}

TEST_F(ProtocolTest, RenamingKeepsOnePlayerAndShowsTheNewName)
{
    registerPlayers();
    ASSERT_EQ(send(std::string("cmd=add&leaderboard=DORUREVARAR&score=10&mail=") + annMail).status, 200);
    ASSERT_EQ(send(std::string("cmd=register&mail=") + annMail + "&name=Annie").status, 200);
    const Reply fetched = send(std::string("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=1&mail=") + annMail);
    // The score written under the old name shows with the new one.
    EXPECT_EQ(rankedNames(fetched.body), (std::vector<std::string>{"1:Annie:10"}));
    // The rename kept one player: still two players and one score.
    expectStored(1, 2);
}

TEST_F(ProtocolTest, MalformedPackagesAreRefusedAndNothingIsStored)
{
    registerPlayers();
    const std::string add = std::string("cmd=add&leaderboard=DORUREVARAR&score=5&mail=") + annMail;
    // A package sealed with the server's key, then with the lowest bit of its first byte flipped,
    // so only the seal check can catch it.
    std::string brokenSeal = [&] {
        JX::TString text;
        text.format("%s&os=Linux&salt=1", add.c_str());
        JX::seal(text, false, JX::TString(JX::SealKey::defaultQueryKey));
        text.buffer()[0] ^= 0x01;
        const JX::TString encoded = JX::base64UrlEncode(text.data(), text.length());
        return std::string(encoded.data(), encoded.length());
    }();
    // The same fields Base64-encoded with no seal at all.
    const std::string unsealed = [&] {
        const std::string text = add + "&os=Linux&salt=1";
        const JX::TString encoded = JX::base64UrlEncode(text.data(), text.size());
        return std::string(encoded.data(), encoded.length());
    }();
    // Each case must be refused with 400 and an XML error code; they cover the package's decoding
    // and seal, the command and its fields, the values, and the name rules, and the last two are
    // raw targets that do not go through queryTarget.
    const struct Case {
        const char* what;
        std::string target;
    } cases[] = {
        {"not Base64", queryTarget("@@@not*base64")},
        {"empty package", queryTarget("")},
        {"wrong key", queryTarget(packageOf(add, 1, "abcdefghijk"))},
        {"broken seal", queryTarget(brokenSeal)},
        {"not sealed", queryTarget(unsealed)},
        {"over-long package", queryTarget(std::string(3000, 'A'))},
        {"unknown command", queryTarget(packageOf("cmd=delete&leaderboard=DORUREVARAR&mail=ann@example.org", 1))},
        {"missing score", queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&mail=") + annMail, 1))},
        {"score zero", queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&score=0&mail=") + annMail, 1))},
        {"score too large", queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&score=18446744073709551616&mail=") + annMail, 1))},
        {"signed score", queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&score=-5&mail=") + annMail, 1))},
        {"bad table name", queryTarget(packageOf(std::string("cmd=add&leaderboard=ca<si>no&score=5&mail=") + annMail, 1))},
        {"unknown player", queryTarget(packageOf("cmd=add&leaderboard=DORUREVARAR&score=5&mail=eve@example.org", 1))},
        {"repeated field", queryTarget(packageOf(add + "&score=6", 1))},
        {"extra field", queryTarget(packageOf(add + "&name=Eve", 1))},
        {"missing mail", queryTarget(packageOf("cmd=register&name=Eve", 1))},
        {"mail without at", queryTarget(packageOf("cmd=register&mail=eve&name=Eve", 1))},
        {"name too long", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=" + std::string(65, 'e'), 1))},
        {"name not UTF-8", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E\xC3\x28ve", 1))},
        {"name overlong UTF-8", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E\xC0\xAFve", 1))},
        {"name with a tab", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E\tve", 1))},
        {"name with C1 control", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E\xC2\x85ve", 1))},
        {"name with a zero-width space", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=A\u200Bnn", 1))},
        {"name with a right-to-left override", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=\u202EnnA", 1))},
        {"name with a byte order mark", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=\uFEFFAnn", 1))},
        {"name with a line separator", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=A\u2028nn", 1))},
        {"name with a paragraph separator", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=A\u2029nn", 1))},
        {"name with a tag character", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=Ann\U000E0041", 1))},
        {"empty name", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=", 1))},
        {"bad escape in a name", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E%zzve", 1))},
        {"escaped tab in a name", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E%09ve", 1))},
        {"escaped zero byte in a name", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=E%00ve", 1))},
        {"unescaped '&' in a name", queryTarget(packageOf("cmd=register&mail=eve@example.org&name=Eve & Co", 1))},
        {"count over 25", queryTarget(packageOf("cmd=xml&leaderboard=DORUREVARAR&start=1&count=26&timerange=1&mail=eve@example.org", 1))},
        {"time range 4", queryTarget(packageOf("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=4&mail=eve@example.org", 1))},
        {"parameter beside the package", queryTarget(packageOf(add, 1)) + "&x=1"},
        {"no package", "/ostrelscores.php?cmd=add"},
        {"bad percent escape", "/ostrelscores.php?package=%G1"},
    };
    for (const Case& c : cases) {
        const Reply reply = get(c.target);
        EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body;
        EXPECT_NE(reply.body.find("<code value=\"400\"/>"), std::string::npos) << c.what;
    }
    // A path other than the score script is 404.
    EXPECT_EQ(get("/elsewhere").status, 404);
    // A 3000-character package is a 400 above, but a 5000-character one is refused as a 414, too
    // long a target.
    EXPECT_EQ(get(queryTarget(std::string(5000, 'A'))).status, 414);
    // None of the refused requests stored anything.
    expectStored(0, 2);
}

TEST_F(ProtocolTest, BoardPageShowsRanksEscapedNamesAndNoMail)
{
    // The %26 decodes to '&', so the name holds markup, an ampersand and quotes.
    ASSERT_EQ(send("cmd=register&mail=x@example.org&name=<b>Bold</b> %26 \"Co\"").status, 200);
    ASSERT_EQ(send("cmd=add&leaderboard=DORUREVARAR&score=1234&mail=x@example.org").status, 200);
    const Reply page = get("/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&start=1&count=25&nav=1&css=ivory");
    ASSERT_EQ(page.status, 200);
    // Each of '<', '>', '&' and '"' is escaped, and no raw tag is left.
    EXPECT_NE(page.body.find("&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;Co&quot;"), std::string::npos);
    EXPECT_EQ(page.body.find("<b>"), std::string::npos);
    EXPECT_EQ(page.body.find("x@example.org"), std::string::npos);
    // 1234 is printed as 1.234, a no-break space and the dollar sign.
    EXPECT_NE(page.body.find("<td class=\"score\">1.234\u00A0$</td>"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("<h1>Casino</h1>"), std::string::npos);
    // A URL given as css must not reach the page.
    EXPECT_EQ(get("/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&css=http://evil.example/x.css").body.find("evil"),
        std::string::npos);
    // A board name with markup is refused with 400.
    EXPECT_EQ(get("/ostrelscores.php?cmd=show&leaderboard=bad<name>").status, 400);
}

// The page speaks the browser's language (English or German) with the game's words.
TEST_F(ProtocolTest, BoardPageSpeaksTheBrowsersLanguage)
{
    const std::string page = "/ostrelscores.php?cmd=show&leaderboard=CHALLENGE10";
    const struct {
        const char* acceptLanguage;
        std::vector<std::string> words;
    } cases[] = {
        {"", {"lang=\"en\"", "<h1>10 Minutes Challenge</h1>", ">This week<", ">Today<", ">All time<", "No scores yet"}},
        {"de-AT,de;q=0.9,en;q=0.8", {"lang=\"de\"", "<h1>10-Minuten-Challenge</h1>", ">Diese Woche<", ">Heute<"}},
        {"fr,en;q=0.5,de;q=0.4", {"lang=\"en\"", ">This week<"}},
        {"fr", {"lang=\"en\""}},
    };
    for (const auto& c : cases) {
        // The header is sent even in the empty case, with an empty value.
        const HttpResponse reply = exchange(server_.port(), getRequest(page, std::string("Accept-Language: ") + c.acceptLanguage + "\r\n"));
        ASSERT_EQ(reply.status, 200) << c.acceptLanguage;
        for (const std::string& word : c.words)
            EXPECT_NE(reply.body.find(word), std::string::npos) << c.acceptLanguage << ": " << word;
        // The heading must show the board's name in the page's language, never its id.
        EXPECT_EQ(reply.body.find("CHALLENGE10</h1>"), std::string::npos) << "the board's id as its name";
        // The week's range is named "This week", never "Last 7 days".
        EXPECT_EQ(reply.body.find("Last 7 days"), std::string::npos);
    }
}

} // namespace
