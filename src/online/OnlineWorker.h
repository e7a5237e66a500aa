// OnlineWorker: the one thread that runs the online services' HTTP requests.
// It owns libcurl (a multi handle and one WebAccess per request; libcurl starts on
// the worker with the first request) and runs the
// requests one after another, in the order they came. The game's thread hands
// it a request (a finished address: the package is sealed on the game's
// thread) and takes finished replies at the start of a frame; the two meet
// only in the hand-over below, under one mutex that neither holds while
// waiting on the network. Stopping wakes the worker at once; whoever stops it
// waits at most the time given, and a worker still busy then ends on its own
// (it shares nothing else). Owned by the online score service.
#pragma once

#include "online/WebAccess.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace JX {

class OnlineWorker {
public:
    struct Reply {
        uint64_t id = 0;
        // The HTTP status; 0 when no reply came (refused, timed out, cut short).
        long status = 0;
        // True when the whole reply arrived (whatever its status).
        bool complete = false;
        std::string body;
    };

    // How long the worker sleeps between looks at its stop flag when nothing wakes it (a
    // wake-up ends the sleep at once): while idle, and while a request runs.
    struct Polls {
        std::chrono::milliseconds idle {1000};
        std::chrono::milliseconds transfer {200};
    };

    explicit OnlineWorker(const WebAccess::Limits& limits = WebAccess::Limits());
    OnlineWorker(const WebAccess::Limits& limits, const Polls& polls);
    ~OnlineWorker();
    OnlineWorker(const OnlineWorker&) = delete;
    OnlineWorker& operator=(const OnlineWorker&) = delete;

    // Queues a GET of the address and answers its id (never 0); 0 once stopped.
    // The thread starts with the first request; without libcurl the reply has no status.
    uint64_t submit(const char* url);
    // Takes one finished reply; false when none is waiting. Never waits.
    bool take(Reply& out);
    // Requests handed over whose reply has not been taken yet.
    size_t inFlight() const { return inFlight_; }
    // Stops the worker: what is queued is dropped and a running request is
    // cut off. Waits at most the time given; true when the worker had ended.
    bool stop(std::chrono::milliseconds wait);

    // The longest time one hand-over call (submit, take) kept the caller, in
    // seconds: the game thread's only wait on the worker.
    double longestHandOver() const { return longestHandOver_; }

    struct Shared;

private:
    void measure(std::chrono::steady_clock::time_point since);

    std::shared_ptr<Shared> shared_;
    uint64_t nextId_ = 1;
    size_t inFlight_ = 0;
    std::thread thread_;
    bool stopped_ = false;
    double longestHandOver_ = 0.0;
};

} // namespace JX
