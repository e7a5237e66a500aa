/*
 * Serves one scrape endpoint on a libmicrohttpd daemon of its own, which has its own polling
 * thread. start turns a numeric host into a socket address, starts the daemon with the address of
 * render_ as the request handler's context, and records the port it bound. onRequest calls render_
 * on that thread for each GET of /metrics and answers through reply. The destructor stops the
 * daemon before render_ is destroyed, so no scrape can run on a dead function.
 */
#include "server/http/MetricsServer.h"

#include <microhttpd.h>

#include <cstring>
#include <netdb.h>

namespace JX {

namespace {

MHD_Result reply(MHD_Connection* connection, unsigned status, const std::string& body, const char* type)
{
    // MHD_RESPMEM_MUST_COPY makes the engine copy the bytes, so body may be a temporary such as
    // the string render() returns.
    MHD_Response* response
        = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    // MHD_NO from a handler makes the engine close the connection without a reply.
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, "Content-Type", type);
    MHD_add_response_header(response, "Cache-Control", "no-store");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    // Dropping this reference right after queueing is fine: the queued connection keeps its own
    // reference until the reply is sent.
    MHD_destroy_response(response);
    return queued;
}

MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
    const char*, size_t* uploadSize, void** context)
{
    // The first call comes with the headers; the reply goes with the second.
    if (!*context) {
        *context = self;
        return MHD_YES;
    }
    // A request that carries a body is refused by closing the connection, not by reading the body.
    if (*uploadSize != 0)
        return MHD_NO;
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
        return reply(connection, 405, "only GET is served\n", "text/plain; charset=utf-8");
    if (std::strcmp(url, "/metrics") != 0)
        return reply(connection, 404, "not found\n", "text/plain; charset=utf-8");
    // self is the &render_ given to MHD_start_daemon, so it is valid as long as the daemon runs.
    const auto& render = *static_cast<const std::function<std::string()>*>(self);
    return reply(connection, 200, render(), "text/plain; version=0.0.4; charset=utf-8");
}

} // namespace

MetricsServer::MetricsServer(std::function<std::string()> render) : render_(std::move(render)) {}

MetricsServer::~MetricsServer()
{
    if (daemon_)
        MHD_stop_daemon(daemon_);
}

bool MetricsServer::start(const std::string& host, int port, std::string& message)
{
    addrinfo hints{};
    // AI_NUMERICHOST makes a host name fail here with the message below instead of being looked
    // up.
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        message = "cannot serve the metrics on " + host + ":" + service + ": not a numeric address";
        return false;
    }
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL;
    // The daemon opens an IPv6 socket only when MHD_USE_IPv6 is set, and an AF_INET6 address needs
    // one.
    if (found->ai_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    // The socket address already holds the port taken from service. Idle connections close after
    // 10 seconds, and at most 16 are open at once.
    daemon_ = MHD_start_daemon(flags, static_cast<uint16_t>(port), nullptr, nullptr, &onRequest,
        const_cast<std::function<std::string()>*>(&render_), MHD_OPTION_SOCK_ADDR, found->ai_addr,
        MHD_OPTION_CONNECTION_TIMEOUT, 10u, MHD_OPTION_CONNECTION_LIMIT, 16u, MHD_OPTION_END);
    // found is freed only after the start, which has bound the socket by then.
    freeaddrinfo(found);
    if (!daemon_) {
        message = "cannot serve the metrics on " + host + ":" + service;
        return false;
    }
    // With port 0 the system picks the port, so it is asked back from the daemon; when the daemon
    // cannot tell, the requested port is kept.
    const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = bound ? bound->port : port;
    return true;
}

} // namespace JX
