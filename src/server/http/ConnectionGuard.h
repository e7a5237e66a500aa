// ConnectionGuard: the open connections of the HTTP front end, counted per
// address and each with a deadline for its current request. A watcher thread
// cuts (shuts down) every connection whose request is not complete by its
// deadline, however fast or slow the client sends, so no client holds a
// connection open by trickling. Owned by the front end; any thread (locked).
#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace JX {

class ConnectionGuard {
public:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        int socket = -1;
        std::string address;
        Clock::time_point deadline;
        // Over the address's limit: answered with a refusal, then closed.
        bool overLimit = false;
        // A reply is being made or sent: not cut.
        bool answering = false;
    };

    // requestTime: how long a request may take from the connection's opening
    // or the end of the previous reply; perAddress: connections one address may hold.
    ConnectionGuard(std::chrono::milliseconds requestTime, int perAddress);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // A new connection of address on socket, held to the address's limit when
    // limited; the handle stays valid until closed().
    Connection* opened(int socket, const std::string& address, bool limited);
    void closed(Connection* connection);
    // The request is complete and is being answered.
    void answering(Connection* connection);
    // The reply has gone out: the next request's time starts.
    void answered(Connection* connection);
    // Whether the connection is over its address's limit.
    bool overLimit(const Connection* connection);
    // The connections open from address.
    int openFrom(const std::string& address);

private:
    // The connections of address still open at the client's end (locked).
    int liveFrom(const std::string& address) const;
    void watch();

    const std::chrono::milliseconds requestTime_;
    const int perAddress_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::list<Connection> open_;
    std::unordered_map<std::string, int> perAddressOpen_;
    std::thread watcher_;
};

} // namespace JX
