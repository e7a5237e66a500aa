// Leaderboard_Service: the online score service as the leaderboards store
// sees it — registering the player, sending a score, fetching a table and
// showing a table's page. This base sends nothing and accepts every
// registration; the game manager installs OnlineScoreService. Not owned by the
// store; user-interface thread only.
#pragma once

#include "online/Leaderboard_Score.h"

namespace JX {

class Leaderboard_Table;
class Leaderboards;

class Leaderboard_Service {
public:
    virtual ~Leaderboard_Service() = default;

    // True when a service is configured (the "onlinescores" condition of data files).
    virtual bool isConfigured() const { return false; }
    // Registers the store's player (name and mail) and waits for the reply,
    // which it hands to the store's reader; false when the registration failed.
    virtual bool registerPlayer(Leaderboards& /*store*/) { return true; }
    // Sends a score of the store's player to the table without waiting.
    virtual void sendScore(
        Leaderboards& /*store*/, const Leaderboard_Table& /*table*/, Leaderboard_Score /*score*/)
    {
    }
    // Fetches the table's online list for the store's time range into the table.
    virtual void fetch(Leaderboards& /*store*/, Leaderboard_Table& /*table*/) { }
    // Opens the service's page of the table in the system's browser.
    virtual void showTable(const Leaderboard_Table& /*table*/) { }
};

} // namespace JX
