// OnlineScoreService: the leaderboards store's link to the online score
// service. It registers the player, sends scores, fetches the top of a table
// and opens a table's board page. No request waits on the game's thread: the
// packages are sealed here and handed to the OnlineWorker, whose replies come
// back at the start of a frame (Update). Scores go through the Outbox, so a
// score reaches the service once it can be reached: sent when earned, again at
// the next start and at most once a minute while sending fails. The host and
// the query key are settings. Owned by the game manager beside the store;
// user-interface thread only.
#pragma once

#include "online/Leaderboard_Service.h"
#include "online/OnlineWorker.h"
#include "online/Outbox.h"
#include "online/WebAccess.h"

#include <chrono>
#include <vector>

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
    // After a failed send, the outbox is tried again this many seconds later.
    static constexpr double resendSeconds = 60.0;
    // Quitting waits at most this long for the worker.
    static constexpr std::chrono::milliseconds quitWait {1000};
    // The service's message for an add of a mail it does not know.
    static constexpr const char* unknownPlayerMessage = "unknown player";
    // The service's message for a name that looks like another player's (status 403).
    static constexpr const char* nameTakenMessage = "That name is already taken";

    // What the screens show of the link.
    enum class Link { Offline, SigningIn, Online };

    // Registers the host and key settings with their defaults.
    OnlineScoreService(Settings& settings, Locale& texts, const WebAccess::Limits& limits = WebAccess::Limits());

    // True when the host setting holds a usable host.
    bool isConfigured() const override;
    // False until the first request has finished, whatever became of it.
    bool hasAnswered() const override { return answered_; }
    void registerPlayer(Leaderboards& store) override;
    // Puts the score into the outbox (saved at once) and sends it when sending is due.
    void sendScore(
        Leaderboards& store, const Leaderboard_Table& table, Leaderboard_Score score, uint32_t salt) override;
    void fetch(Leaderboards& store, Leaderboard_Table& table) override { Fetch(store, table); }
    void showTable(const Leaderboard_Table& table) override { ShowOnlineTable(table); }
    // Once: fetches the first board with an online name while the player is signed in and no
    // request is on its way or has come back.
    void makeContact(Leaderboards& store) override;

    // Asks for the table's online list for the store's time range, when the
    // player is registered and the table has an online name; the table reads
    // as loading until the reply, then loaded or failed.
    void Fetch(Leaderboards& store, Leaderboard_Table& table);
    // Opens the table's board page in the desktop's browser.
    void ShowOnlineTable(const Leaderboard_Table& table);

    // The steady clock Update wants, in seconds.
    static double clockSeconds();
    // Start of every frame: takes the finished replies into the store and sends
    // the outbox when due. now: seconds on a steady clock.
    void Update(Leaderboards& store, double now);
    // Reads the outbox from the player folder (once, on the first frame): its
    // scores go out with the next Update.
    void LoadOutbox();
    // Stops the worker, waiting at most quitWait; what was not sent stays in
    // the outbox. True when the worker had ended.
    bool Shutdown();
    // For tools and tests: runs Update until no request is in flight; false when
    // the time ran out first.
    bool Settle(Leaderboards& store, std::chrono::milliseconds limit);

    Link link(const Leaderboards& store) const;
    const Outbox& outbox() const { return outbox_; }
    size_t inFlight() const { return worker_.inFlight(); }
    // The longest time the game's thread has waited on the network, in seconds: one hand-over
    // to or from the worker, or a blocking request made anywhere (the game makes none).
    double longestNetworkWait() const;
    // How many blocking requests this process has made (the game makes none: every request
    // goes through the worker).
    uint64_t blockingRequests() const;

    // Whether the service's host can be reached (the layouts' internet conditions).
    bool reachable() const;

private:
    enum class Kind { Register, Add, Fetch };
    struct Pending {
        uint64_t id = 0;
        Kind kind = Kind::Fetch;
        Leaderboard_Table* table = nullptr;
        unsigned generation = 0;
        uint32_t salt = 0;
        TString mail;
    };

    const TString& host() const;
    // Seals the command with the salt and hands it to the worker; 0 when it could not.
    uint64_t submit(const char* command, uint32_t salt);
    void answer(Leaderboards& store, const Pending& request, const OnlineWorker::Reply& reply);
    void answerRegister(Leaderboards& store, const OnlineWorker::Reply& reply);
    void answerAdd(Leaderboards& store, const Pending& request, const OnlineWorker::Reply& reply);
    void answerFetch(Leaderboards& store, const Pending& request, const OnlineWorker::Reply& reply);
    // Sends the oldest waiting score unless one is on its way, a registration
    // runs or a failure holds sending back.
    void sendNextScore();
    void dropScore(const Pending& request);
    bool busyWith(Kind kind) const;

    Settings& settings_;
    Locale& texts_;
    OnlineWorker worker_;
    Outbox outbox_;
    std::vector<Pending> pending_;
    // Salts of scores sent again after registering again: a second "unknown player" drops them.
    std::vector<uint32_t> resentAfterRegistering_;
    double now_ = 0.0;
    double resendAt_ = 0.0;
    // Whether the last finished request reached the service.
    bool reached_ = true;
    bool answered_ = false;
    bool contactAsked_ = false;
    bool outboxLoaded_ = false;
    bool answering_ = false;
};

} // namespace JX
