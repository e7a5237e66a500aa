// TestHttpServer: a small real HTTP server on 127.0.0.1 for the tests of the
// web client and the online score service. It answers one connection at a time
// on its own thread with a handler that writes raw bytes, so tests can send
// good replies, garbage, bodies cut short, endless bodies or nothing at all.
// Owned by one test; the handler runs on the server's thread.
#pragma once

#include "core/TString.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    // The connection's socket and the request head (up to the blank line).
    using Handler = std::function<void(TestHttpServer& server, int socket, const std::string& request)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "127.0.0.1:PORT".
    std::string host() const;
    std::string url(const std::string& path) const { return "http://" + host() + path; }
    bool stopping() const { return stop_; }
    // The request heads received so far, in order.
    std::vector<std::string> requests() const;

    // Writes all bytes unless the client has gone; false then.
    static bool sendAll(int socket, const std::string& bytes);
    // Holds the connection open without answering until the client leaves or the server stops.
    void hold(int socket) const;

    // A whole reply with the status line, a Content-Length and the body.
    static std::string reply(const std::string& body, const char* status = "200 OK");
    // A handler that always sends this reply.
    static Handler replying(const std::string& body, const char* status = "200 OK");

private:
    void run();

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ {false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections while this object lives (bound, never listening).
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

// The command inside a request's package, unsealed with the key; empty when the
// request has no package or it does not decode.
std::string commandOfRequest(const std::string& request, const char* key);
