// The request handler over a store that fails when told to: a command the store could not keep
// is answered 503, and the game's resend of the same package is kept instead of being refused as
// already seen (the store notes a package only with its write).
#include "support/ServerProcess.h"

#include "data/SealKey.h"
#include "server/RequestHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// A fixed clock passed to handle, so the test does not depend on the real time; the later calls
// add seconds to it.
constexpr int64_t now = 1'800'000'000;

// Keeps players, scores and noted packages in memory; failing makes the next writes fail, noting nothing.
class FlakyStore final : public JX::ScoreStore {
public:
    // The name and the time are ignored; players and adds note their mail and salt in one set, and
    // a failing call returns before noting anything, so the resend counts as new.
    RegisterResult registerPlayer(std::string_view mail, std::string_view, uint32_t salt, int64_t) override
    {
        if (failing)
            return RegisterResult::Failed;
        // emplace returns false as second when the same mail and salt were already noted.
        if (!seen.emplace(std::string(mail), salt).second)
            return RegisterResult::Replayed;
        players.emplace(mail);
        return RegisterResult::Registered;
    }
    AddResult addScore(std::string_view, uint64_t, std::string_view mail, uint32_t salt, int64_t) override
    {
        if (failing)
            return AddResult::Failed;
        // The unknown-player check comes before the note, so an add from an unknown mail leaves no
        // mark.
        if (!players.contains(std::string(mail)))
            return AddResult::UnknownPlayer;
        if (!seen.emplace(std::string(mail), salt).second)
            return AddResult::Replayed;
        ++scores;
        return AddResult::Added;
    }
    // Every board reads as empty.
    bool topScores(const JX::ScoreQuery&, std::vector<JX::ScoreRow>& out) override
    {
        out.clear();
        return true;
    }
    bool count(int64_t& storedScores, int64_t& storedPlayers) override
    {
        storedScores = scores;
        storedPlayers = static_cast<int64_t>(players.size());
        return true;
    }

    bool failing = false;
    std::set<std::string> players;
    std::set<std::pair<std::string, uint32_t>> seen;
    int64_t scores = 0;

private:
    bool advanceRange(JX::TimeRange, int64_t) override { return true; }
};

TEST(RequestHandler, ACommandTheStoreCouldNotKeepIsStoredWhenTheSamePackageComesAgain)
{
    const struct Case {
        const char* name;
        const char* command;
    } cases[] = {
        {"add", "cmd=add&leaderboard=DORUREVARAR&score=77&mail=ann@example.org"},
        {"register", "cmd=register&mail=ann@example.org&name=Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlakyStore store;
        // Ann is known from the start, so the add case passes the unknown-player check.
        store.players.emplace("ann@example.org");
        const JX::RequestHandler handler(store, JX::SealKey::defaultQueryKey);
        // One target, salt 5, for all three calls.
        const std::string target = queryTarget(packageOf(c.command, 5));
        store.failing = true;
        // While the store fails, the command is answered 503.
        EXPECT_EQ(handler.handle(target, now).status, 503);
        store.failing = false;
        EXPECT_EQ(handler.handle(target, now + 60).status, 200) << "the resend is kept, not refused as seen";
        // The third call of the same package is refused with 409, as the store noted it with the
        // second.
        EXPECT_EQ(handler.handle(target, now + 61).status, 409) << "once kept, it is a replay";
    }
}

TEST(RequestHandler, RepliesKeptForOneWindowAreNotHandedToAnotherShapeOfIt)
{
    // The cases differ only in language, nav, css, or being a sealed fetch instead of the page.
    const std::string page = "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&start=1&count=25";
    const struct Case {
        std::string target;
        std::string acceptLanguage;
    } cases[] = {
        {page, ""},
        {page, "de"},
        {page + "&nav=0", ""},
        {page + "&css=ivory", ""},
        {queryTarget(packageOf("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&mail=ann@example.org", 5)), ""},
    };
    FlakyStore store;
    const JX::RequestHandler shared(store, JX::SealKey::defaultQueryKey);
    // The shared handler answers every case twice, so in the second round it may hold replies from
    // the first.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.target + " " + c.acceptLanguage);
            // A new handler that has answered nothing, giving the body each case should get.
            const JX::RequestHandler alone(store, JX::SealKey::defaultQueryKey);
            const JX::HttpReply reply = shared.handle(c.target, now, {}, c.acceptLanguage);
            EXPECT_EQ(reply.status, 200);
            // The shared handler's body must match, so a reply kept for one case is never handed
            // to another.
            EXPECT_EQ(reply.body, alone.handle(c.target, now, {}, c.acceptLanguage).body);
        }
}

} // namespace
