// RequestHandler: answers one request of the score protocol, given its target
// (path and query) — a sealed command package or the board page. Knows nothing
// of HTTP connections; the front end calls it from every worker thread.
// Owned by the program; the store it uses must outlive it.
#pragma once

#include "core/TString.h"
#include "server/ScoreCache.h"
#include "server/ScoreStore.h"
#include "server/SignUpLimiter.h"

#include <string>
#include <string_view>
#include <vector>

namespace JX {

struct HttpReply {
    int status = 200;
    std::string contentType;
    std::string body;
    // What was asked, for the logs and metrics: "register", "add", "fetch", "page" or "other".
    std::string_view command = "other";
};

// What the protocol takes: the boards scores are kept for (by default the
// game's: the casino and the three challenges) and how fast players may register.
struct ProtocolLimits {
    std::vector<std::string> boards = {"DORUREVARAR", "CHALLENGE10", "CHALLENGE30", "CHALLENGEWEEKLY"};
    SignUpLimits signUps;
};

class RequestHandler {
public:
    // The path of the protocol's requests, as the game names it.
    static constexpr std::string_view scriptPath = "/ostrelscores.php";
    // The longest target (path and query) accepted.
    static constexpr size_t maxTargetLength = 4096;

    // Keeps its cache in step with the changes other servers make to the store.
    RequestHandler(ScoreStore& store, const std::string& queryKey, const ProtocolLimits& limits = {});
    ~RequestHandler();
    RequestHandler(const RequestHandler&) = delete;
    RequestHandler& operator=(const RequestHandler&) = delete;

    // The reply to a GET of target at time now (seconds since 1970) from
    // client (its address, for the limit on registrations) whose browser asks
    // for the languages acceptLanguage (for the board page).
    HttpReply handle(std::string_view target, int64_t now, const std::string& client = {},
        const std::string& acceptLanguage = {}) const;
    CacheCounts cacheCounts() const { return cache_.counts(); }

private:
    HttpReply runCommand(const std::string& package, int64_t now, const std::string& client) const;
    HttpReply runDecoded(const ScoreCommand& command, int64_t now, const std::string& client) const;
    bool servesBoard(std::string_view board) const;
    HttpReply showBoard(const class QueryText& query, int64_t now, const std::string& acceptLanguage) const;
    // The reply of a fetch or page: from the cache, or built by build from the
    // rows the store reads for key; false when the store failed.
    template <class Build>
    bool replyOf(const ScoreCache::Key& key, int64_t now, const Build& build, std::string& reply) const;

    ScoreStore& store_;
    TString key_;
    const std::vector<std::string> boards_;
    mutable SignUpLimiter signUps_;
    mutable ScoreCache cache_;
};

} // namespace JX
