#include "server/http/HttpServer.h"

#include "server/RateLimiter.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>

namespace JX {

namespace {

// The kernel queue of connections not yet accepted; the library's own is tiny,
// which makes bursts of clients wait for SYN retries.
constexpr int listenBacklog = 1024;
// No request of the protocol has a body.
constexpr size_t maxBodyLength = 1024;
constexpr size_t keepAliveRequests = 100;

double secondsNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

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
        : handler(handler), options(options), limiter(options.rateLimit, options.rateLimit * options.burstSeconds)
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
        const int threads = options.threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        server.set_payload_max_length(maxBodyLength);
        server.set_read_timeout(options.ioTimeoutSeconds, 0);
        server.set_write_timeout(options.ioTimeoutSeconds, 0);
        server.set_keep_alive_timeout(options.ioTimeoutSeconds);
        server.set_keep_alive_max_count(keepAliveRequests);
        server.set_socket_options([this](int socket) {
            int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            listeningSocket = socket;
        });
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
    httplib::Server server;
    int listeningSocket = -1;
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
        if (impl_->listeningSocket >= 0)
            ::listen(impl_->listeningSocket, listenBacklog);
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
