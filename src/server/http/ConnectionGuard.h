// ConnectionGuard: the open connections of the HTTP front end, counted per
// address and per network, each with a deadline for its current request. A
// watcher thread cuts (shuts down) every connection whose request is not
// complete by its deadline, however fast or slow the client sends, so no
// client holds a connection open by trickling. When the server is full, a new
// connection takes the place of the one that has sent the least for longest.
// Owned by the front end; any thread (locked).
#pragma once

#include "server/NetworkPrefix.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace JX {

class ConnectionGuard {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        // How long a request may take from the connection's opening or the end of the previous reply.
        std::chrono::milliseconds requestTime{5000};
        // Connections one address, and one network, may hold.
        int perAddress = 8;
        int perNetwork = 64;
        PrefixSizes network;
        // Connections held in all; a new one beyond sheds another.
        int total = 1000;
    };

    struct Connection {
        int socket = -1;
        std::string address;
        std::string network;
        Clock::time_point openedAt;
        Clock::time_point deadline;
        // Counted against its address's and network's limits (a trusted proxy's is not).
        bool limited = true;
        // Over its address's or network's limit: answered with a refusal, then closed.
        bool overLimit = false;
        // A reply is being made or sent: neither cut nor shed.
        bool answering = false;
        // Shut down by the guard; the engine has yet to close it.
        bool cutOff = false;
    };

    explicit ConnectionGuard(const Limits& limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // A new connection of address on socket, counted against and held to its
    // address's and network's limits when limited; the handle stays valid until closed().
    Connection* opened(int socket, const std::string& address, bool limited);
    void closed(Connection* connection);
    // The request is complete and is being answered.
    void answering(Connection* connection);
    // The reply has gone out: the next request's time starts.
    void answered(Connection* connection);
    // Whether the connection is over its address's or network's limit.
    bool overLimit(const Connection* connection);
    // Whether address holds less than twice its address's and its network's limits.
    bool admits(const std::string& address);
    // Makes room for one more connection when all are taken, by cutting the one
    // that has sent the fewest bytes for the time it has been open (shedAddress
    // receives its address); false when none can go (all are being answered).
    bool makeRoom(std::string& shedAddress);

private:
    // The open connections counted per address or per network.
    struct Tally {
        std::unordered_map<std::string, int> open;
        int limit = 0;
        std::string Connection::*key = nullptr;
    };
    static void count(Tally& tally, const Connection& connection, int change);
    // The connections of key still open at the client's end (locked).
    int liveIn(const Tally& tally, const std::string& key) const;
    // Connections that have not been cut yet (locked).
    int uncut() const { return static_cast<int>(open_.size()) - cut_; }
    void cut(Connection& connection);
    // Ranks the open connections for shedding (locked).
    void rankForShedding();
    // The next of the ranking that may still be shed, or null (locked).
    Connection* nextToShed();
    void watch();

    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::list<Connection> open_;
    int cut_ = 0;
    Tally byAddress_;
    Tally byNetwork_;
    // The next connections to shed, the first to go last.
    std::vector<Connection*> shedOrder_;
    Clock::time_point rankedAt_;
    std::thread watcher_;
};

} // namespace JX
