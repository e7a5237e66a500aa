#include "online/OnlineScoreService.h"

#include "appcore/Locale.h"
#include "appcore/Settings.h"
#include "data/LinkOpener.h"
#include "data/SealKey.h"
#include "online/Leaderboards.h"
#include "online/OnlineQuery.h"

#include <cstdarg>

namespace JX {

namespace {

// Process-wide: a fetch runs at most once at a time, whichever service started it.
bool fetching = false;

class FetchGuard {
public:
    FetchGuard() { fetching = true; }
    ~FetchGuard() { fetching = false; }
    FetchGuard(const FetchGuard&) = delete;
    FetchGuard& operator=(const FetchGuard&) = delete;
};

} // namespace

OnlineScoreService::OnlineScoreService(Settings& settings, Locale& texts, const WebAccess::Limits& limits)
    : settings_(settings)
    , texts_(texts)
    , limits_(limits)
{
    settings_.registerKey(hostSetting, defaultHost);
    settings_.registerKey(keySetting, SealKey::defaultQueryKey);
}

const TString& OnlineScoreService::host() const
{
    return settings_.get(hostSetting);
}

bool OnlineScoreService::isConfigured() const
{
    return isValidOnlineHost(host().c_str());
}

bool OnlineScoreService::reachable() const
{
    return WebAccess::IsOnline(host().c_str());
}

bool OnlineScoreService::Query(Leaderboards& store, bool expectReply, const char* pattern, ...)
{
    TString command;
    va_list args;
    va_start(args, pattern);
    command.formatV(pattern, args);
    va_end(args);
    if (command.empty())
        return false;
    TString reply;
    if (!sendOnlineCommand(
            host().c_str(), settings_.get(keySetting).c_str(), command.c_str(), expectReply ? &reply : nullptr, limits_))
        return false;
    return !expectReply || store.ParseReply(reply.c_str());
}

bool OnlineScoreService::registerPlayer(Leaderboards& store)
{
    return Query(store, true, "cmd=register&mail=%s&name=%s", onlineEscaped(store.playerMail().c_str()).c_str(),
        onlineEscaped(store.playerName().c_str()).c_str());
}

void OnlineScoreService::sendScore(Leaderboards& store, const Leaderboard_Table& table, Leaderboard_Score score)
{
    // Scores are sent without waiting for a reply: a failure goes unnoticed.
    Query(store, false, "cmd=add&leaderboard=%s&score=%llu&mail=%s", onlineEscaped(table.onlineName().c_str()).c_str(),
        static_cast<unsigned long long>(score.bits), onlineEscaped(store.playerMail().c_str()).c_str());
}

void OnlineScoreService::Fetch(Leaderboards& store, Leaderboard_Table& table)
{
    if (fetching || !store.IsRegistered() || table.onlineName().empty())
        return;
    const FetchGuard guard;
    // Set before asking, so that a failed fetch leaves the table reading as empty
    // until the time range changes, instead of asking again on every frame.
    table.setOnlineFetched(true);
    const int range = store.timeRange();
    const unsigned sentRange = range == Leaderboards::TimeRange_Local ? 1u : static_cast<unsigned>(range);
    Query(store, true, "cmd=xml&leaderboard=%s&start=1&count=25&timerange=%u&mail=%s",
        onlineEscaped(table.onlineName().c_str()).c_str(), sentRange,
        onlineEscaped(store.playerMail().c_str()).c_str());
}

void OnlineScoreService::ShowOnlineTable(const Leaderboard_Table& table)
{
    if (!isConfigured())
        return;
    LinkOpener::current().open(
        onlinePageUrl(host().c_str(), table.onlineName().c_str(), texts_.textOf(cssTextKey).c_str()));
}

} // namespace JX
