// A small HTTP/1.1 client for the server tests: raw sockets on the loopback
// range, so a test can send well-formed requests as well as the malformed,
// slow or abusive ones a real client library would never send.
#pragma once

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

struct HttpResponse {
    int status = 0; // 0: no reply
    std::string head; // the status line and headers
    std::string body;

    // The value of a header (first one, name without case), or empty.
    std::string header(const std::string& name) const
    {
        size_t line = head.find("\r\n");
        while (line != std::string::npos && line + 2 < head.size()) {
            const size_t start = line + 2;
            line = head.find("\r\n", start);
            const std::string text = head.substr(start, line == std::string::npos ? std::string::npos : line - start);
            const size_t colon = text.find(':');
            if (colon == name.size() && strncasecmp(text.c_str(), name.c_str(), name.size()) == 0)
                return text.substr(text.find_first_not_of(' ', colon + 1));
        }
        return {};
    }
};

// A connection to 127.0.0.1:port from the loopback address from (such as
// "127.0.0.2", so that attackers and good clients are different addresses),
// with reads that give up after timeoutSeconds; -1 when it cannot connect.
inline int connectTo(int port, const char* from = "127.0.0.1", int timeoutSeconds = 10)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return -1;
    const timeval timeout{timeoutSeconds, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0
        || ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

inline bool sendAll(int socket, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads one reply from the connection (its body by Content-Length); status 0
// when the connection closed or timed out first. A HEAD reply has no body.
inline HttpResponse readResponse(int socket, bool head = false)
{
    HttpResponse response;
    std::string data;
    char chunk[4096];
    size_t end = std::string::npos;
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
        if (n <= 0)
            return response;
        data.append(chunk, static_cast<size_t>(n));
    }
    response.head = data.substr(0, end + 2);
    const std::string length = response.header("Content-Length");
    const size_t want = head || length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
    response.body = data.substr(end + 4);
    while (response.body.size() < want) {
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
        if (n <= 0)
            return response;
        response.body.append(chunk, static_cast<size_t>(n));
    }
    response.body.resize(want);
    if (response.head.rfind("HTTP/1.", 0) == 0 && response.head.size() > 12)
        response.status = std::atoi(response.head.c_str() + 9);
    return response;
}

// True when the server has closed the connection (waits up to the read time-out).
inline bool closedByServer(int socket)
{
    char byte = 0;
    return ::recv(socket, &byte, 1, 0) == 0;
}

// Sends raw request bytes on a new connection from address from and reads one reply.
inline HttpResponse exchange(int port, const std::string& request, const char* from = "127.0.0.1")
{
    const int socket = connectTo(port, from);
    if (socket < 0)
        return {};
    HttpResponse response;
    if (sendAll(socket, request))
        response = readResponse(socket);
    ::close(socket);
    return response;
}

inline std::string getRequest(const std::string& target, const std::string& extraHeaders = "")
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

// A plain GET of target, as a well-behaved client sends it.
inline HttpResponse httpGet(int port, const std::string& target)
{
    return exchange(port, getRequest(target));
}
