/*
 * Tests the online query helpers. onlinePackage seals a command under a given key with the
 * platform and salt appended, and returns it in base64url form. The file also covers percent
 * escaping, host validation, and building the query and board page addresses. sendOnlineCommand is
 * run against a local TestHttpServer. unpack reverses a package so tests can compare the sealed
 * text with the command they sent.
 */
#include "support/TestHttpServer.h"

#include "core/Random.h"
#include "data/Base64.h"
#include "data/SealKey.h"
#include "data/SealedText.h"
#include "online/OnlineQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The command inside a package, unsealed with the key; empty when it does not decode.
std::string unpack(const JX::TString& package, const char* key)
{
    // Returns empty if the base64url decoding fails. The key is made current only around the
    // unseal, so the sealed text is read under the same key that sealed it.
    JX::TString sealed;
    if (!JX::base64UrlDecode(package.data(), package.length(), sealed))
        return std::string();
    const JX::ScopedSealKey queryKey(key);
    if (!JX::unseal(sealed))
        return std::string();
    return std::string(sealed.data(), sealed.length());
}

// The cases cover salt 0 and the largest uint32, the default query key and custom keys,
// one-character values and a long command.
TEST(OnlineQuery, PackageUnsealsToTheCommandWithPlatformAndSalt)
{
    struct Case {
        const char* name;
        const char* command;
        uint32_t salt;
        const char* key;
    } cases[] = {
        {"register", "cmd=register&mail=ann%40example.org&name=Ann", 17, JX::SealKey::defaultQueryKey},
        {"add", "cmd=add&leaderboard=CASH&score=18446744073709551615&mail=a%40b.c", 0, "abcdefghijk"},
        {"fetch", "cmd=xml&leaderboard=CASH&start=1&count=25&timerange=1&mail=m", 4294967295u,
            JX::SealKey::defaultQueryKey},
        {"one character", "x", 1, "q"},
        {"long command", "cmd=register&name=" "0123456789012345678901234567890123456789012345678901234567890123456789"
                         "0123456789012345678901234567890123456789", 99, "zyxwvutsrqp"},
    };
    for (const Case& c : cases) {
        const JX::TString package = JX::onlinePackage(c.command, c.salt, c.key);
        ASSERT_FALSE(package.empty()) << c.name;
        // The URL form: no character that a query string would change.
        EXPECT_EQ(std::string(package.c_str()).find_first_of("+/ &?#"), std::string::npos) << c.name;
        EXPECT_EQ(unpack(package, c.key),
            std::string(c.command) + "&os=Linux&salt=" + std::to_string(c.salt))
            << c.name;
        // Sealing swaps the key only for the moment it seals.
        EXPECT_TRUE(JX::SealKey::current().equals(JX::SealKey::fileKey)) << c.name;
    }
}

// An empty command, a null command or an empty key each give an empty package. Changing the salt
// or the key changes the package, and unpacking with another key does not give back the command.
TEST(OnlineQuery, PackagesNeedACommandAndAKeyAndDependOnBoth)
{
    EXPECT_TRUE(JX::onlinePackage("", 1, "key").empty());
    EXPECT_TRUE(JX::onlinePackage(nullptr, 1, "key").empty());
    EXPECT_TRUE(JX::onlinePackage("cmd=xml", 1, "").empty());
    const JX::TString package = JX::onlinePackage("cmd=xml", 5, "firstkeyabc");
    EXPECT_FALSE(package.equals(JX::onlinePackage("cmd=xml", 6, "firstkeyabc")));
    EXPECT_FALSE(package.equals(JX::onlinePackage("cmd=xml", 5, "otherkeyabc")));
    EXPECT_NE(unpack(package, "otherkeyabc"), "cmd=xml&os=Linux&salt=5");
}

// Only letters, digits, '-', '.', '_' and '~' stay as they are. Every other byte, including each
// byte of a UTF-8 character, becomes %XX with uppercase hex.
TEST(OnlineQuery, EscapesEverythingButUnreservedCharacters)
{
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"Ann-1.2_3~", "Ann-1.2_3~"},
        {"a@example.org", "a%40example.org"},
        {"x&cmd=add&score=9", "x%26cmd%3Dadd%26score%3D9"},
        {"two words+%", "two%20words%2B%25"},
        {"\xc3\xa9t\xc3\xa9", "%C3%A9t%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(JX::onlineEscaped(c.value).c_str(), c.expected) << c.value;
}

// A valid host is a name or address with an optional port, and IPv6 goes in brackets. Any path,
// user info, blank, query, scheme or empty string is rejected.
TEST(OnlineQuery, HostsAreOnlyNamesAndPorts)
{
    struct Case {
        const char* host;
        bool valid;
    } cases[] = {
        {"127.0.0.1:8080", true},
        {"scores.example.org", true},
        {"[::1]:8080", true},
        {"", false},
        {"evil.example/other", false},
        {"user:pw@host", false},
        {"host name", false},
        {"host?x=1", false},
        {"http://host", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JX::isValidOnlineHost(c.host), c.valid) << c.host;
}

// The package is placed in the query address unescaped. The page address escapes the board name
// and the css value, and adds css only when it is not empty.
TEST(OnlineQuery, BuildsTheQueryAndBoardPageAddresses)
{
    EXPECT_STREQ(JX::onlineQueryUrl("127.0.0.1:8080", "AbC-_=").c_str(),
        "http://127.0.0.1:8080/ostrelscores.php?package=AbC-_=");
    EXPECT_STREQ(JX::onlinePageUrl("scores.example.org", "CASH", "").c_str(),
        "http://scores.example.org/ostrelscores.php?cmd=show&leaderboard=CASH&start=1&count=25&nav=1");
    EXPECT_STREQ(JX::onlinePageUrl("h:1", "10 MIN", "dark&x").c_str(),
        "http://h:1/ostrelscores.php?cmd=show&leaderboard=10%20MIN&start=1&count=25&nav=1&css=dark%26x");
}

TEST(OnlineQuery, SendsTheCommandAsOnePackageParameter)
{
    TestHttpServer server(TestHttpServer::replying("<leaderboard/>"));
    JX::seed(2024);
    JX::TString reply;
    // The reply is written into the out parameter when one is given. A null out parameter is also
    // accepted and still sends.
    ASSERT_TRUE(JX::sendOnlineCommand(server.host().c_str(), "abcdefghijk", "cmd=xml&mail=m", &reply));
    EXPECT_STREQ(reply.c_str(), "<leaderboard/>");
    ASSERT_TRUE(JX::sendOnlineCommand(server.host().c_str(), "abcdefghijk", "cmd=xml&mail=m", nullptr));
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const std::string& request : requests) {
        EXPECT_EQ(request.rfind("GET /ostrelscores.php?package=", 0), 0u) << request;
        EXPECT_EQ(commandOfRequest(request, "abcdefghijk").rfind("cmd=xml&mail=m&os=Linux&salt=", 0), 0u);
    }
    // The salt is fresh for every request, so the same command never repeats a package.
    EXPECT_NE(requests[0].substr(0, requests[0].find(' ', 4)), requests[1].substr(0, requests[1].find(' ', 4)));
    // A host containing a slash is rejected, and the call returns false.
    EXPECT_FALSE(JX::sendOnlineCommand("bad/host", "abcdefghijk", "cmd=xml", &reply));
}

} // namespace
