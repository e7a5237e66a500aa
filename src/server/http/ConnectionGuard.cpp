#include "server/http/ConnectionGuard.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace JX {

namespace {

// How often the watcher looks for connections past their deadline.
constexpr std::chrono::milliseconds watchInterval{100};
// Bytes a connection is credited with beside those it sent, so that one that
// has sent nothing yet ranks by its age alone.
constexpr double byteCredit = 64.0;

// The bytes the client has sent on socket, as the kernel counts them (0 when unknown).
uint64_t bytesReceived(int socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (socket < 0 || ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return 0;
    return info.tcpi_bytes_received;
}

} // namespace

ConnectionGuard::ConnectionGuard(const Limits& limits)
    : limits_(limits)
    , byAddress_{{}, limits.perAddress, &Connection::address}
    , byNetwork_{{}, limits.perNetwork, &Connection::network}
    , watcher_([this] { watch(); })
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

void ConnectionGuard::count(Tally& tally, const Connection& connection, int change)
{
    if (!connection.limited)
        return;
    const auto entry = tally.open.try_emplace(connection.*tally.key, 0).first;
    entry->second += change;
    if (entry->second <= 0)
        tally.open.erase(entry);
}

ConnectionGuard::Connection* ConnectionGuard::opened(int socket, const std::string& address, bool limited)
{
    std::lock_guard lock(mutex_);
    Connection& connection = open_.emplace_back();
    connection.socket = socket;
    connection.address = address;
    connection.network = networkPrefix(address, limits_.network);
    connection.openedAt = Clock::now();
    connection.deadline = connection.openedAt + limits_.requestTime;
    connection.limited = limited;
    count(byAddress_, connection, 1);
    count(byNetwork_, connection, 1);
    connection.overLimit = limited
        && (byAddress_.open[address] > byAddress_.limit || byNetwork_.open[connection.network] > byNetwork_.limit);
    return &connection;
}

void ConnectionGuard::closed(Connection* connection)
{
    // The engine closes the socket only after this, so the guard never cuts a reused one.
    std::lock_guard lock(mutex_);
    count(byAddress_, *connection, -1);
    count(byNetwork_, *connection, -1);
    if (connection->cutOff)
        --cut_;
    std::erase(shedOrder_, connection);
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
    connection->deadline = Clock::now() + limits_.requestTime;
}

bool ConnectionGuard::overLimit(const Connection* connection)
{
    std::lock_guard lock(mutex_);
    return connection->overLimit
        && (liveIn(byAddress_, connection->address) > byAddress_.limit
            || liveIn(byNetwork_, connection->network) > byNetwork_.limit);
}

bool ConnectionGuard::admits(const std::string& address)
{
    // Past twice a limit, a connection is not worth the reply that refuses it.
    constexpr int hardLimitFactor = 2;
    std::lock_guard lock(mutex_);
    return liveIn(byAddress_, address) < byAddress_.limit * hardLimitFactor
        && liveIn(byNetwork_, networkPrefix(address, limits_.network)) < byNetwork_.limit * hardLimitFactor;
}

bool ConnectionGuard::makeRoom(std::string& shedAddress)
{
    std::lock_guard lock(mutex_);
    shedAddress.clear();
    if (uncut() < limits_.total)
        return true;
    // A ranking older than a watch interval no longer says who is slowest.
    if (Clock::now() - rankedAt_ > watchInterval)
        shedOrder_.clear();
    Connection* slowest = nextToShed();
    if (!slowest) {
        rankForShedding();
        slowest = nextToShed();
    }
    if (!slowest)
        return false;
    shedAddress = slowest->address;
    cut(*slowest);
    return true;
}

ConnectionGuard::Connection* ConnectionGuard::nextToShed()
{
    while (!shedOrder_.empty()) {
        Connection* connection = shedOrder_.back();
        shedOrder_.pop_back();
        // Ranked a moment ago: it may have been cut or begun its reply since.
        if (!connection->answering && !connection->cutOff)
            return connection;
    }
    return nullptr;
}

int ConnectionGuard::liveIn(const Tally& tally, const std::string& key) const
{
    const auto count = tally.open.find(key);
    if (count == tally.open.end() || count->second <= tally.limit)
        return count == tally.open.end() ? 0 : count->second;
    // Over the limit: a busy engine may not have seen the ends of connections
    // a client has already closed, so count only those still open at the far end.
    int live = 0;
    for (const Connection& connection : open_) {
        char byte = 0;
        if (connection.limited && connection.*tally.key == key && !connection.cutOff && connection.socket >= 0
            && ::recv(connection.socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0)
            ++live;
    }
    return live;
}

void ConnectionGuard::cut(Connection& connection)
{
    // The engine sees the connection end and closes it.
    if (connection.socket >= 0)
        ::shutdown(connection.socket, SHUT_RDWR);
    connection.cutOff = true;
    ++cut_;
}

void ConnectionGuard::rankForShedding()
{
    // Ranked in batches, so that a server kept full does not look at every
    // connection for each new one.
    const size_t batch = static_cast<size_t>(limits_.total / 64 + 1);
    const Clock::time_point now = Clock::now();
    rankedAt_ = now;
    std::vector<std::pair<double, Connection*>> ranked;
    ranked.reserve(open_.size());
    for (Connection& connection : open_)
        if (!connection.answering && !connection.cutOff) {
            const double seconds = std::chrono::duration<double>(now - connection.openedAt).count();
            ranked.emplace_back(seconds / (static_cast<double>(bytesReceived(connection.socket)) + byteCredit), &connection);
        }
    const size_t kept = std::min(batch, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(),
        [](const auto& a, const auto& b) { return a.first > b.first; });
    shedOrder_.clear();
    for (size_t i = kept; i-- > 0;)
        shedOrder_.push_back(ranked[i].second);
}

void ConnectionGuard::watch()
{
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, watchInterval, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (Connection& connection : open_)
            if (!connection.answering && !connection.cutOff && connection.deadline <= now)
                cut(connection);
    }
}

} // namespace JX
