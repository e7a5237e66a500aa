#include "support/TestHttpServer.h"

#include "data/Base64.h"
#include "data/SealKey.h"
#include "data/SealedText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back into port. On
// any failure port is left unchanged and -1 is returned.
int boundSocket(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Returns false on a timeout as well as on a poll error, so callers treat both as nothing to read.
bool readable(int socket, int milliseconds)
{
    pollfd entry {socket, POLLIN, 0};
    return poll(&entry, 1, milliseconds) > 0;
}

// The request head, read until the blank line (or until the client stops sending).
std::string readHead(int socket)
{
    std::string head;
    char buffer[4096];
    // Stops at the blank line or after 2 s with nothing new, so a client that sends only part of a
    // head still gets it recorded and handled.
    while (head.find("\r\n\r\n") == std::string::npos && readable(socket, 2000)) {
        const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    return head;
}

} // namespace

TestHttpServer::TestHttpServer(Handler handler)
    : handler_(std::move(handler))
{
    listener_ = boundSocket(port_);
    // If binding or listening fails, no thread starts, and the destructor skips the join.
    if (listener_ >= 0 && listen(listener_, 8) == 0)
        thread_ = std::thread(&TestHttpServer::run, this);
}

TestHttpServer::~TestHttpServer()
{
    // Set before the join. run sees it within 50 ms, but a handler that is still working delays
    // the join until it returns; hold returns once it is set.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    // The listener is closed only after the thread that polls it has ended.
    if (listener_ >= 0)
        close(listener_);
}

std::string TestHttpServer::host() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> TestHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void TestHttpServer::run()
{
    while (!stop_) {
        if (!readable(listener_, 50))
            continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // A client that stops reading cannot block the server for good.
        const timeval sendLimit {5, 0};
        setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
        const std::string head = readHead(connection);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the handler runs, so requests() already lists a request whose
            // handler is still holding the connection.
            requests_.push_back(head);
        }
        handler_(*this, connection, head);
        // shutdown before close ends the connection for the client at once, after whatever the
        // handler sent.
        shutdown(connection, SHUT_RDWR);
        close(connection);
    }
}

bool TestHttpServer::sendAll(int socket, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // With MSG_NOSIGNAL, a client that has gone makes send fail instead of raising SIGPIPE in
        // the test process.
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void TestHttpServer::hold(int socket) const
{
    char buffer[256];
    while (!stop_) {
        // Returns when the client closes (recv gives 0) or the read fails; any bytes it sends in
        // the meantime are read and dropped.
        if (readable(socket, 50) && recv(socket, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

std::string TestHttpServer::reply(const std::string& body, const char* status)
{
    // Connection: close matches run, which closes every connection after one handler call.
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: text/xml\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TestHttpServer::Handler TestHttpServer::replying(const std::string& body, const char* status)
{
    // The reply is built once and copied into the handler, which sends the same bytes for every
    // request.
    const std::string bytes = reply(body, status);
    return [bytes](TestHttpServer&, int socket, const std::string&) { sendAll(socket, bytes); };
}

RefusingPort::RefusingPort()
{
    // The socket is bound but never listens, so connecting to this port is refused while the
    // object holds it, and nothing else can take the port.
    socket_ = boundSocket(port_);
}

RefusingPort::~RefusingPort()
{
    if (socket_ >= 0)
        close(socket_);
}

std::string commandOfRequest(const std::string& request, const char* key)
{
    const std::string marker = "package=";
    const size_t start = request.find(marker);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + marker.size();
    // The package value ends at the space before the HTTP version or at the next '&'.
    const size_t end = request.find_first_of(" &", from);
    const std::string package = request.substr(from, end == std::string::npos ? std::string::npos : end - from);
    JX::TString sealed;
    // A head without "package=", a value that does not decode, or one that does not unseal all
    // give the empty string.
    if (!JX::base64UrlDecode(package.data(), package.size(), sealed))
        return std::string();
    const JX::ScopedSealKey queryKey(key);
    if (!JX::unseal(sealed))
        return std::string();
    return std::string(sealed.data(), sealed.length());
}
