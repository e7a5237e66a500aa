#include "server/http/ConnectionGuard.h"

#include <sys/socket.h>

namespace JX {

namespace {

// How often the watcher looks for connections past their deadline.
constexpr std::chrono::milliseconds watchInterval{100};

} // namespace

ConnectionGuard::ConnectionGuard(std::chrono::milliseconds requestTime, int perAddress)
    : requestTime_(requestTime), perAddress_(perAddress), watcher_([this] { watch(); })
{
}

ConnectionGuard::~ConnectionGuard()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
}

ConnectionGuard::Connection* ConnectionGuard::opened(int socket, const std::string& address, bool limited)
{
    std::lock_guard lock(mutex_);
    Connection& connection = open_.emplace_back();
    connection.socket = socket;
    connection.address = address;
    connection.deadline = Clock::now() + requestTime_;
    connection.overLimit = ++perAddressOpen_[address] > perAddress_ && limited;
    return &connection;
}

void ConnectionGuard::closed(Connection* connection)
{
    // The engine closes the socket only after this, so the watcher never cuts a reused one.
    std::lock_guard lock(mutex_);
    const auto count = perAddressOpen_.find(connection->address);
    if (count != perAddressOpen_.end() && --count->second <= 0)
        perAddressOpen_.erase(count);
    open_.remove_if([connection](const Connection& entry) { return &entry == connection; });
}

void ConnectionGuard::answering(Connection* connection)
{
    std::lock_guard lock(mutex_);
    connection->answering = true;
}

void ConnectionGuard::answered(Connection* connection)
{
    std::lock_guard lock(mutex_);
    connection->answering = false;
    connection->deadline = Clock::now() + requestTime_;
}

bool ConnectionGuard::overLimit(const Connection* connection)
{
    std::lock_guard lock(mutex_);
    return connection->overLimit && liveFrom(connection->address) > perAddress_;
}

int ConnectionGuard::openFrom(const std::string& address)
{
    std::lock_guard lock(mutex_);
    return liveFrom(address);
}

int ConnectionGuard::liveFrom(const std::string& address) const
{
    const auto count = perAddressOpen_.find(address);
    if (count == perAddressOpen_.end() || count->second <= perAddress_)
        return count == perAddressOpen_.end() ? 0 : count->second;
    // Over the limit: a busy engine may not have seen the ends of connections
    // a client has already closed, so count only those still open at the far end.
    int live = 0;
    for (const Connection& connection : open_) {
        char byte = 0;
        if (connection.address == address && connection.socket >= 0
            && ::recv(connection.socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0)
            ++live;
    }
    return live;
}

void ConnectionGuard::watch()
{
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, watchInterval, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (Connection& connection : open_)
            if (!connection.answering && connection.deadline <= now && connection.socket >= 0) {
                // The engine sees the connection end and closes it.
                ::shutdown(connection.socket, SHUT_RDWR);
                connection.socket = -1;
            }
    }
}

} // namespace JX
