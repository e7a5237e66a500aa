// OnlineScoreService: the leaderboards store's link to the online score
// service. It registers the player, sends scores, fetches the top of a table
// and opens a table's board page, each request synchronous and bounded by the
// web client's time-outs. The host and the query key are settings. Owned by
// the game manager beside the store; user-interface thread only.
#pragma once

#include "online/Leaderboard_Service.h"
#include "online/WebAccess.h"

namespace JX {

class Locale;
class Settings;

class OnlineScoreService final : public Leaderboard_Service {
public:
    // "HOST" or "HOST:PORT" of the service; the default is our own server's.
    static constexpr const char* hostSetting = "online_score_host";
    static constexpr const char* defaultHost = "127.0.0.1:8080";
    // The key the queries are sealed with; the default is the server's.
    static constexpr const char* keySetting = "online_score_key";
    // The text key of the board page's style sheet name.
    static constexpr const char* cssTextKey = "ostrelscores_css";

    // Registers the host and key settings with their defaults.
    OnlineScoreService(Settings& settings, Locale& texts, const WebAccess::Limits& limits = WebAccess::Limits());

    // True when the host setting holds a usable host.
    bool isConfigured() const override;
    bool registerPlayer(Leaderboards& store) override;
    void sendScore(Leaderboards& store, const Leaderboard_Table& table, Leaderboard_Score score) override;
    void fetch(Leaderboards& store, Leaderboard_Table& table) override { Fetch(store, table); }
    void showTable(const Leaderboard_Table& table) override { ShowOnlineTable(table); }

    // Formats a command (its values escaped by the caller), sends it and, with a
    // reply expected, reads the reply into the store. False when the command is
    // empty, the request failed or the reply is not a whole document; without a
    // reply expected, true once the service has accepted the request.
    bool Query(Leaderboards& store, bool expectReply, const char* pattern, ...)
        __attribute__((format(printf, 4, 5)));
    // Fills the table's online list for the store's time range, when the player
    // is registered and the table has an online name. A fetch started while one
    // runs (from a callback of the reply) does nothing.
    void Fetch(Leaderboards& store, Leaderboard_Table& table);
    // Opens the table's board page in the desktop's browser.
    void ShowOnlineTable(const Leaderboard_Table& table);

    // Whether the service's host can be reached (the layouts' internet conditions).
    bool reachable() const;

private:
    const TString& host() const;

    Settings& settings_;
    Locale& texts_;
    WebAccess::Limits limits_;
};

} // namespace JX
