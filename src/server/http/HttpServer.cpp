#include "server/http/HttpServer.h"

#include "server/ConnectionBudget.h"
#include "server/RateLimiter.h"
#include "server/ScoreReplies.h"
#include "server/ServerLog.h"
#include "server/http/ConnectionGuard.h"

#include <microhttpd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>

namespace JX {

namespace {

using Clock = std::chrono::steady_clock;

// What one connection may hold in memory: the request line, the headers and
// the reply's headers. A request that does not fit is refused by the engine.
// Large enough that a target a little over the 4096-byte limit, even one of
// 2,000 short query pairs (the engine keeps each pair apart), still fits and
// gets its 414 rather than a closed connection.
constexpr size_t connectionMemory = 160 * 1024;
// The protocol's own bounds on a request's headers, answered with 431.
constexpr size_t maxHeaderCount = 100;
constexpr size_t maxHeaderBytes = 16 * 1024;
// The kernel queue of connections not yet accepted.
constexpr unsigned listenBacklog = 1024;

constexpr const char* xmlType = "application/xml; charset=utf-8";

double secondsNow()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string addressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (address && address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address && address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

// One request as it goes through the engine's callbacks: its target as the
// client sent it (the engine would undo escapes in the path).
struct RequestState {
    std::string target;
    // Where the target begins in the engine's copy of the request line.
    const char* rawTarget = nullptr;
    bool screened = false;
    // The client keeps the connection open after the reply (HTTP/1.1 without "Connection: close").
    bool keepsAlive = false;
    Clock::time_point began = Clock::now();
    // The client the limits count the request for (empty: the peer).
    std::string client;
    // The limit that refused the request, or null.
    const char* limit = nullptr;
};

// Whether c may be part of a header's name (a token character of HTTP).
bool isTokenCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c));
}

// Counts a request's headers and their bytes, and notes the headers that
// two parsers could read two ways.
struct HeaderTally {
    size_t count = 0;
    size_t bytes = 0;
    size_t contentLengths = 0;
    // A name with a blank or other non-token character ("Transfer-Encoding : chunked").
    bool badName = false;
    // The request's head as the engine read it. The engine keeps every header
    // in place there, except one it had to join from a folded line.
    const char* headBegin = nullptr;
    const char* headEnd = nullptr;
    bool folded = false;
};

MHD_Result tallyHeader(void* tally, MHD_ValueKind, const char* name, const char* value)
{
    auto& totals = *static_cast<HeaderTally*>(tally);
    ++totals.count;
    const size_t nameLength = std::strlen(name);
    totals.bytes += nameLength + (value ? std::strlen(value) : 0) + 4;
    if (strcasecmp(name, "Content-Length") == 0)
        ++totals.contentLengths;
    totals.badName |= nameLength == 0 || !std::all_of(name, name + nameLength, isTokenCharacter);
    totals.folded |= name < totals.headBegin || name >= totals.headEnd;
    return MHD_YES;
}

// Whether the request line holds nothing past its target but the version: the
// engine hands out the target and the version as parts of its copy of the
// line, and a NUL inside the target cuts the target short of the version.
bool requestLineIsWhole(const RequestState& request, const char* version)
{
    return request.rawTarget && version == request.rawTarget + request.target.size() + 1;
}

// Collects the values of every X-Forwarded-For header, joined by commas.
MHD_Result collectForwardedFor(void* joined, MHD_ValueKind, const char* name, const char* value)
{
    auto& text = *static_cast<std::string*>(joined);
    if (!value || strcasecmp(name, "X-Forwarded-For") != 0)
        return MHD_YES;
    if (!text.empty())
        text += ',';
    text += value;
    return MHD_YES;
}

std::string peerOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return addressText(peer ? peer->client_addr : nullptr);
}

const char* header(MHD_Connection* connection, const char* name)
{
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

// The guard's record of a connection (null before the engine reported it).
ConnectionGuard::Connection* guardedOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionGuard::Connection*>(info->socket_context) : nullptr;
}

// The refusal of a request the front end turns away, in the protocol's form.
HttpReply refusal(int status, const std::string& message)
{
    return {status, xmlType, errorReply(status, message)};
}

} // namespace

struct HttpServer::Impl {
    Impl(const RequestHandler& handler, const ServerOptions& options, ServerMetrics& metrics)
        : handler(handler)
        , options(options)
        , metrics(metrics)
        , limiter(options.rateLimit, options.rateLimit * options.burstSeconds)
        , guard(ConnectionGuard::Limits{std::chrono::seconds(options.requestTimeoutSeconds), options.connectionsPerAddress,
              options.connectionsPerNetwork, options.protocol.signUps.prefix, options.maxConnections})
        , keepAlive("timeout=" + std::to_string(options.ioTimeoutSeconds))
    {
    }

    ~Impl()
    {
        if (daemon)
            MHD_stop_daemon(daemon);
    }

    // A reply with the headers every reply carries. After it the connection
    // ends, or stays open as the client asked (and the reply says for how long).
    enum class After { Close, AsAsked };
    MHD_Result send(MHD_Connection* connection, const RequestState& request, const HttpReply& reply, After after,
        const char* retryAfter = nullptr)
    {
        MHD_Response* response = MHD_create_response_from_buffer(
            reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
        if (!response)
            return MHD_NO;
        MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
        // The board page needs its inline style sheet and nothing else.
        MHD_add_response_header(response, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(response, "Cache-Control", "no-store");
        if (retryAfter)
            MHD_add_response_header(response, "Retry-After", retryAfter);
        if (reply.status == 405)
            MHD_add_response_header(response, "Allow", "GET");
        // An idle kept-alive connection is closed by the engine after the I/O time-out.
        if (after == After::Close)
            MHD_add_response_header(response, "Connection", "close");
        else if (request.keepsAlive)
            MHD_add_response_header(response, "Keep-Alive", keepAlive.c_str());
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        MHD_destroy_response(response);
        observe(connection, request, reply);
        return queued;
    }

    // Counts a reply and logs it when it is notable: a limit hit (summarised),
    // a failure of the server, a slow reply, or any with the access log on.
    void observe(MHD_Connection* connection, const RequestState& request, const HttpReply& reply)
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - request.began).count();
        metrics.request(ServerMetrics::commandNamed(reply.command), reply.status, seconds);
        // Worked out only for a line: most replies log nothing.
        const auto client = [&] { return request.client.empty() ? peerOf(connection) : request.client; };
        if (request.limit) {
            const bool rate = std::strcmp(request.limit, "rate") == 0;
            metrics.limitHit(rate ? ServerMetrics::Limit::Rate : ServerMetrics::Limit::Connections);
            limitLog.hit(request.limit, client(), secondsNow());
            return;
        }
        const bool failed = reply.status >= 500;
        const bool slow = seconds * 1000.0 > options.slowRequestMs;
        if (!failed && !slow && !options.accessLog)
            return;
        LogLine line(failed ? "error" : slow ? "slow_request" : "request");
        line.add("status", reply.status).add("command", reply.command).add("ms", seconds * 1000.0).add("client", client());
        // The handler's only failure is the store's; the front end fails nothing else.
        if (failed)
            line.add("cause", reply.command == "other" ? "server" : "store");
        line.write();
    }

    // The refusal a request gets before the protocol sees it, if any (the
    // connection ends after it).
    bool screen(MHD_Connection* connection, const char* method, const char* version, const RequestState& request,
        HttpReply& reply)
    {
        const char* length = header(connection, "Content-Length");
        const bool hasBody = (length && std::strcmp(length, "0") != 0) || header(connection, "Transfer-Encoding");
        const MHD_ConnectionInfo* head = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        HeaderTally tally;
        tally.headBegin = method;
        tally.headEnd = method + (head ? head->header_size : 0);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, tallyHeader, &tally);
        if (request.target.size() > RequestHandler::maxTargetLength)
            reply = refusal(414, "request too long");
        else if (tally.count > maxHeaderCount || tally.bytes > maxHeaderBytes)
            reply = refusal(431, "request headers too large");
        else if (!requestLineIsWhole(request, version) || tally.badName || tally.folded)
            // Another parser on the way (a proxy) could read these differently.
            reply = refusal(400, "malformed request");
        else if (tally.contentLengths > 1)
            // Two lengths let a body hide a second request from one reader.
            reply = refusal(400, "more than one Content-Length");
        else if (std::strcmp(version, MHD_HTTP_VERSION_1_1) == 0 && !header(connection, "Host"))
            reply = refusal(400, "no Host header");
        else if (hasBody)
            // No request of the protocol has a body; one left unread could pass for the next request.
            reply = refusal(400, "unexpected request body");
        else if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
            // Only GET runs commands: a HEAD would store a score and show nothing.
            reply = refusal(405, "only GET is served");
        else
            return false;
        return true;
    }

    // The first call, with the headers: a refusal goes out at once and ends
    // the connection (any body is never read); otherwise the engine calls again
    // when the request is complete.
    MHD_Result screenRequest(MHD_Connection* connection, const char* method, const char* version, RequestState& request)
    {
        const char* ending = header(connection, "Connection");
        request.keepsAlive = std::strcmp(version, MHD_HTTP_VERSION_1_1) == 0 && !(ending && strcasestr(ending, "close"));
        if (ConnectionGuard::Connection* guarded = guardedOf(connection)) {
            guard.answering(guarded);
            if (guard.overLimit(guarded)) {
                request.limit = "connections";
                return send(
                    connection, request, refusal(503, "too many connections from this address or network"), After::Close, "1");
            }
        }
        HttpReply reply;
        if (screen(connection, method, version, request, reply))
            return send(connection, request, reply, After::Close);
        return MHD_YES;
    }

    MHD_Result answer(MHD_Connection* connection, RequestState& request)
    {
        std::string forwardedFor;
        if (!options.trustedProxies.empty())
            MHD_get_connection_values(connection, MHD_HEADER_KIND, collectForwardedFor, &forwardedFor);
        request.client = options.trustedProxies.clientOf(peerOf(connection), forwardedFor);
        if (!limiter.allow(request.client, secondsNow())) {
            request.limit = "rate";
            return send(connection, request, refusal(429, "too many requests"), After::AsAsked, "1");
        }
        const char* language = header(connection, "Accept-Language");
        const HttpReply reply = handler.handle(
            request.target, static_cast<int64_t>(std::time(nullptr)), request.client, language ? language : "");
        return send(connection, request, reply, After::AsAsked);
    }

    static MHD_Result onRequest(void* self, MHD_Connection* connection, const char*, const char* method,
        const char* version, const char*, size_t* uploadSize, void** context)
    {
        auto* request = static_cast<RequestState*>(*context);
        auto* impl = static_cast<Impl*>(self);
        if (!request || *uploadSize != 0)
            return MHD_NO; // the screen lets no body through
        if (!request->screened) {
            request->screened = true;
            return impl->screenRequest(connection, method, version, *request);
        }
        return impl->answer(connection, *request);
    }

    // Called with the raw target as soon as the request line is read.
    static void* onRequestLine(void*, const char* target, MHD_Connection*)
    {
        auto* request = new RequestState;
        request->target = target ? target : "";
        request->rawTarget = target;
        return request;
    }

    static void onCompleted(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode)
    {
        delete static_cast<RequestState*>(*context);
        *context = nullptr;
        if (ConnectionGuard::Connection* guarded = guardedOf(connection))
            static_cast<Impl*>(self)->guard.answered(guarded);
    }

    static void onConnection(void* self, MHD_Connection* connection, void** context, MHD_ConnectionNotificationCode code)
    {
        auto& guard = static_cast<Impl*>(self)->guard;
        auto& metrics = static_cast<Impl*>(self)->metrics;
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            metrics.connectionClosed();
            if (*context)
                guard.closed(static_cast<ConnectionGuard::Connection*>(*context));
            *context = nullptr;
            return;
        }
        metrics.connectionOpened();
        const MHD_ConnectionInfo* socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        const std::string peer = peerOf(connection);
        // A trusted proxy brings many clients over its connections: no limit per address.
        const bool limited = !static_cast<Impl*>(self)->options.trustedProxies.trusts(peer);
        *context = guard.opened(socket ? socket->connect_fd : -1, peer, limited);
    }

    // Turns away, before anything is read, an address or network holding far
    // more than its share; makes room when the server is full.
    static MHD_Result onAccept(void* self, const sockaddr* address, socklen_t)
    {
        auto& impl = *static_cast<Impl*>(self);
        const std::string peer = addressText(address);
        if (!impl.options.trustedProxies.trusts(peer) && !impl.guard.admits(peer))
            return impl.refuseConnection(peer);
        std::string shed;
        if (!impl.guard.makeRoom(shed))
            return impl.refuseConnection(peer);
        if (!shed.empty()) {
            impl.metrics.limitHit(ServerMetrics::Limit::Shed);
            impl.limitLog.hit("shed", shed, secondsNow());
        }
        return MHD_YES;
    }

    MHD_Result refuseConnection(const std::string& peer)
    {
        metrics.limitHit(ServerMetrics::Limit::Connections);
        limitLog.hit("connections", peer, secondsNow());
        return MHD_NO;
    }

    bool start(std::string& message)
    {
        addrinfo hints{};
        hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(options.port);
        if (getaddrinfo(options.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
            message = "cannot listen on " + options.host + ":" + port + ": not a numeric address";
            return false;
        }
        // Polled: in epoll mode libmicrohttpd 0.9.75 misses some closes that come
        // in the middle of a request and holds those connections until the time-out.
        unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC;
        if (found->ai_family == AF_INET6)
            flags |= MHD_USE_IPv6;
        daemon = MHD_start_daemon(flags, static_cast<uint16_t>(options.port), &Impl::onAccept, this, &Impl::onRequest, this,
            MHD_OPTION_SOCK_ADDR, found->ai_addr,
            MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(options.threads),
            MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory,
            MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(options.ioTimeoutSeconds),
            // Above the guard's limit: room for the connections it sheds until they are closed.
            MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(options.maxConnections + shedMargin(options.maxConnections)),
            MHD_OPTION_LISTEN_BACKLOG_SIZE, listenBacklog,
            MHD_OPTION_URI_LOG_CALLBACK, &Impl::onRequestLine, this,
            MHD_OPTION_NOTIFY_COMPLETED, &Impl::onCompleted, this,
            MHD_OPTION_NOTIFY_CONNECTION, &Impl::onConnection, this,
            MHD_OPTION_END);
        freeaddrinfo(found);
        if (!daemon) {
            message = "cannot listen on " + options.host + ":" + port;
            return false;
        }
        const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
        boundPort = bound ? bound->port : options.port;
        return true;
    }

    const RequestHandler& handler;
    const ServerOptions& options;
    ServerMetrics& metrics;
    LimitLog limitLog;
    RateLimiter limiter;
    ConnectionGuard guard;
    const std::string keepAlive;
    MHD_Daemon* daemon = nullptr;
    int boundPort = 0;
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
};

HttpServer::HttpServer(const RequestHandler& handler, const ServerOptions& options, ServerMetrics& metrics)
    : impl_(std::make_unique<Impl>(handler, options, metrics))
{
}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(std::string& message)
{
    return impl_->start(message);
}

int HttpServer::port() const
{
    return impl_->boundPort;
}

void HttpServer::run()
{
    {
        std::unique_lock lock(impl_->mutex);
        impl_->stopped.wait(lock, [this] { return impl_->stopping; });
    }
    // Closes every connection and waits for the engine's threads; a request
    // in the database finishes first.
    MHD_stop_daemon(impl_->daemon);
    impl_->daemon = nullptr;
}

void HttpServer::stop()
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
}

} // namespace JX
