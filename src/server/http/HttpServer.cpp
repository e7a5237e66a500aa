#include "server/http/HttpServer.h"

#include "server/RateLimiter.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace JX {

namespace {

using Clock = std::chrono::steady_clock;

// The kernel queue of connections not yet accepted; the library's own is tiny,
// which makes bursts of clients wait for SYN retries.
constexpr int listenBacklog = 1024;
// No request of the protocol has a body.
constexpr size_t maxBodyLength = 1024;
constexpr size_t keepAliveRequests = 100;
// How often a connection waiting for its next request checks that the server still runs.
constexpr int idleSliceMs = 100;

double secondsNow()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits up to timeoutMs for the socket to become readable or writable.
bool waitFor(int socket, short events, int timeoutMs)
{
    pollfd entry{socket, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One client connection as the library reads and writes it. Every read and
// write waits at most the I/O time-out, and none goes past the deadline of the
// current request, so a client that trickles its bytes is cut off.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int socket, int ioTimeoutMs) : socket_(socket), ioTimeoutMs_(ioTimeoutMs) {}

    void startRequest(std::chrono::seconds allowed) { deadline_ = Clock::now() + allowed; }

    bool is_readable() const override { return waitFor(socket_, POLLIN, timeout()); }
    bool is_writable() const override { return waitFor(socket_, POLLOUT, timeout()); }

    ssize_t read(char* bytes, size_t size) override
    {
        if (!is_readable())
            return -1;
        ssize_t got = 0;
        do {
            got = ::recv(socket_, bytes, size, 0);
        } while (got < 0 && errno == EINTR);
        return got;
    }

    ssize_t write(const char* bytes, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t sent = 0;
        do {
            sent = ::send(socket_, bytes, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    socket_t socket() const override { return socket_; }

private:
    int timeout() const { return std::min(ioTimeoutMs_, millisecondsUntil(deadline_)); }

    int socket_;
    int ioTimeoutMs_;
    Clock::time_point deadline_ = Clock::now();
};

// Counts the open connections of each address; a connection past the limit is
// turned away before anything is read from it.
class ConnectionCounter {
public:
    explicit ConnectionCounter(int limit) : limit_(limit) {}

    bool enter(const std::string& address)
    {
        std::lock_guard lock(mutex_);
        int& open = open_[address];
        if (open >= limit_)
            return false;
        ++open;
        return true;
    }

    void leave(const std::string& address)
    {
        std::lock_guard lock(mutex_);
        const auto it = open_.find(address);
        if (it != open_.end() && --it->second <= 0)
            open_.erase(it);
    }

private:
    int limit_;
    std::mutex mutex_;
    std::map<std::string, int> open_;
};

} // namespace

// The library's server with our own connection loop: a limit of connections
// per address, a deadline per request and keep-alive waits that end with the server.
class GuardedServer final : public httplib::Server {
public:
    explicit GuardedServer(const ServerOptions& options)
        : options_(options), connections_(options.connectionsPerAddress)
    {
    }

    void raiseBacklog() { ::listen(svr_sock_, listenBacklog); }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        // Replies go out as a header write and a body write; without this the
        // body waits for the client's delayed acknowledgement.
        int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ConnectionStream stream(socket, options_.ioTimeoutSeconds * 1000);
        std::string address;
        int port = 0;
        stream.get_remote_ip_and_port(address, port);
        bool served = false;
        if (connections_.enter(address)) {
            // Whatever the library throws ends this connection, never the worker thread.
            try {
                served = serve(stream);
            } catch (...) {
                served = false;
            }
            connections_.leave(address);
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return served;
    }

    bool serve(ConnectionStream& stream)
    {
        bool served = false;
        for (size_t left = keepAliveRequests; left > 0 && waitForRequest(stream.socket()); --left) {
            stream.startRequest(std::chrono::seconds(options_.requestTimeoutSeconds));
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (!served || closed)
                break;
        }
        return served;
    }

    // Waits for the next request of a kept-alive connection while the server runs.
    bool waitForRequest(int socket) const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(options_.ioTimeoutSeconds);
        while (svr_sock_ != INVALID_SOCKET) {
            const int slice = std::min(idleSliceMs, millisecondsUntil(deadline));
            if (waitFor(socket, POLLIN, slice))
                return true;
            if (slice < idleSliceMs)
                return false;
        }
        return false;
    }

    const ServerOptions& options_;
    ConnectionCounter connections_;
};

namespace {

void setReply(httplib::Response& response, int status, const char* type, const std::string& body)
{
    response.status = status;
    response.set_content(body, type);
}

void addSecurityHeaders(httplib::Response& response)
{
    // The board page needs its inline style sheet and nothing else.
    response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "no-store");
}

} // namespace

struct HttpServer::Impl {
    Impl(const RequestHandler& handler, const ServerOptions& options)
        : handler(handler)
        , options(options)
        , limiter(options.rateLimit, options.rateLimit * options.burstSeconds)
        , server(options)
    {
    }

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        addSecurityHeaders(response);
        if (!limiter.allow(request.remote_addr, secondsNow())) {
            response.set_header("Retry-After", "1");
            setReply(response, 429, "text/plain; charset=utf-8", "too many requests\n");
            return;
        }
        const HttpReply reply = handler.handle(request.target, static_cast<int64_t>(std::time(nullptr)));
        setReply(response, reply.status, reply.contentType.c_str(), reply.body);
    }

    void configure()
    {
        const auto threads = static_cast<size_t>(options.threads);
        server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server.set_payload_max_length(maxBodyLength);
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            setReply(response, 500, "text/plain; charset=utf-8", "internal error\n");
        });
    }

    const RequestHandler& handler;
    const ServerOptions& options;
    RateLimiter limiter;
    GuardedServer server;
    int port = 0;
};

HttpServer::HttpServer(const RequestHandler& handler, const ServerOptions& options)
    : impl_(std::make_unique<Impl>(handler, options))
{
    impl_->configure();
}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(std::string& message)
{
    try {
        const ServerOptions& options = impl_->options;
        if (options.port == 0)
            impl_->port = impl_->server.bind_to_any_port(options.host);
        else if (impl_->server.bind_to_port(options.host, options.port))
            impl_->port = options.port;
        if (impl_->port <= 0) {
            message = "cannot listen on " + options.host + ":" + std::to_string(options.port);
            return false;
        }
        impl_->server.raiseBacklog();
        return true;
    } catch (const std::exception& error) {
        message = error.what();
        return false;
    }
}

int HttpServer::port() const
{
    return impl_->port;
}

bool HttpServer::run()
{
    try {
        return impl_->server.listen_after_bind();
    } catch (const std::exception&) {
        return false;
    }
}

void HttpServer::stop()
{
    impl_->server.stop();
}

} // namespace JX
