// Leaderboard_Service: the online score service as the leaderboards store
// sees it — registering the player, sending a score, fetching a table and
// showing a table's page. A service may answer at once or later (the game's
// runs its requests on a worker thread and answers at the start of a frame):
// either way it tells the store the outcome of a registration through
// Leaderboards::RegistrationAnswered and fills a fetched table's online list.
// This base sends nothing and accepts every registration at once; the game
// manager installs OnlineScoreService. Not owned by the store; user-interface thread only.
#pragma once

#include "online/Leaderboard_Score.h"

#include <cstdint>

namespace JX {

class Leaderboard_Table;
class Leaderboards;

class Leaderboard_Service {
public:
    virtual ~Leaderboard_Service() = default;

    // True when a service is configured (the "onlinescores" condition of data files).
    virtual bool isConfigured() const { return false; }
    // Whether anything has come back since the start: a reply, or the failure to get one.
    // Until then nobody can tell whether the service is there. One that answers at once has.
    virtual bool hasAnswered() const { return true; }
    // Asks the service something that changes nothing there when the store's player is
    // signed in and nothing has come back yet, so that the screens that show the link can
    // tell (a player signed in at an earlier start sends nothing until a score is earned).
    virtual void makeContact(Leaderboards& /*store*/) { }
    // Registers the store's player (name and mail); the answer reaches the store
    // through RegistrationAnswered, now or later.
    virtual void registerPlayer(Leaderboards& store);
    // Sends a score of the store's player to the table; it reaches the service
    // without the store's help (failures are the service's to retry). A score sent
    // again with the same salt is the same score: the service keeps it once. Salt 0
    // draws a fresh one.
    virtual void sendScore(Leaderboards& /*store*/, const Leaderboard_Table& /*table*/,
        Leaderboard_Score /*score*/, uint32_t /*salt*/)
    {
    }
    // Fetches the table's online list for the store's time range into the table,
    // setting its online status.
    virtual void fetch(Leaderboards& /*store*/, Leaderboard_Table& /*table*/) { }
    // Opens the service's page of the table in the system's browser.
    virtual void showTable(const Leaderboard_Table& /*table*/) { }
};

} // namespace JX
