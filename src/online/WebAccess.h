// WebAccess: the small HTTP client of the online services. It GETs one URL
// through libcurl with connect and receive time-outs, no caching, a bounded
// number of redirects and a hard cap on the reply's size, and keeps the whole
// body in memory. It also holds the process-wide connectivity state behind the
// layout conditions if_internet / ifnot_internet. Owned by its user, one per
// request, on one thread at a time: the game's requests run on the online
// worker's thread (OnlineWorker), which drives Start and Finish; Open blocks
// its caller for at most the time-outs and is for tools and tests.
#pragma once

#include "core/TString.h"

#include <cstddef>
#include <memory>

namespace JX {

class WebAccess {
public:
    // What bounds one request. The game uses the defaults; tests shorten them.
    struct Limits {
        // Until the connection stands (name look-up included).
        long connectMilliseconds = 4000;
        // Longest wait without a single byte arriving; counted in whole seconds (at least 1).
        long receiveMilliseconds = 4000;
        // The whole request, so that a server trickling bytes cannot hold the game.
        long totalMilliseconds = 10000;
        // A longer reply fails the read; the largest real reply is a few kilobytes.
        size_t maxBodySize = size_t(1) << 20;
        long maxRedirects = 3;
    };

    // The reply's buffer grows by this many bytes at a time; the first one holds two such steps.
    static constexpr size_t readChunk = 8192;
    static constexpr const char* userAgent = "Daemon";

    WebAccess();
    explicit WebAccess(const Limits& limits);
    WebAccess(const WebAccess&) = delete;
    WebAccess& operator=(const WebAccess&) = delete;
    ~WebAccess();

    // Sends the GET and receives the reply. False without a client, for an empty
    // url, when no reply came (no connection, time-out, too many redirects) or
    // when the server refused it (a status other than 2xx).
    bool Open(const char* url);
    // Open in two halves, for a caller that runs the transfer itself (a libcurl
    // multi handle): Start prepares the request (false without a client or for an
    // empty url) and handle() is its easy handle; Finish takes libcurl's result
    // and answers as Open does.
    bool Start(const char* url);
    void* handle() const { return curl_; }
    bool Finish(int curlResult);
    // 1 when the whole body of the open reply has arrived; 0 when there is no
    // open reply, or its body was cut short, timed out or grew past the cap.
    int ReadAll();
    // The body's bytes; empty when there is none or the server refused the request.
    void Body(TString& out) const;
    // The body of any whole reply, an error's included (the service says there why it refused).
    void ReplyBody(TString& out) const;
    // Closes the request and frees the body.
    void Reset();

    size_t bodySize() const { return size_; }
    size_t bufferCapacity() const { return capacity_; }
    // The HTTP status of the last reply (0 when none came).
    long status() const { return status_; }
    // True when a whole reply arrived, whatever its status (an error's body is kept too).
    bool replyComplete() const { return complete_; }

    // Whether the online services can be reached: the state is taken on the first
    // call and kept for the session. The probe never waits on the network (that
    // would hold the screen): a host on this machine ("[http://]HOST[:PORT]") is
    // always reachable, any other (or none) when a network interface is up.
    static bool IsOnline(const char* host);
    // libcurl's process-wide start, done once (on the first call; any thread).
    static bool LibraryReady();
    // True once something started libcurl (or tried to) in this process.
    static bool LibraryStarted();
    // The longest time one call of Open held its caller so far, in seconds (the
    // game makes none: a blocking request on its thread would show here).
    static double LongestBlockingOpen();
    // How many calls of Open this process has made (the game makes none).
    static uint64_t BlockingOpens();

private:
    // Appends received bytes by the growth rule; false when the cap is reached or memory ran out.
    bool append(const char* bytes, size_t n);
    // Room for one more chunk: 16384 bytes at first, then 8192 more each time.
    bool makeRoom();
    static size_t receive(char* bytes, size_t size, size_t count, void* self);

    void* curl_ = nullptr;
    void* headers_ = nullptr;
    Limits limits_;
    std::unique_ptr<char, void (*)(void*)> buffer_;
    size_t capacity_ = 0;
    size_t size_ = 0;
    long status_ = 0;
    bool open_ = false;
    bool complete_ = false;
};

} // namespace JX
