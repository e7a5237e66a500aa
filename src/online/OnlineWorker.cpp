#include "online/OnlineWorker.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace JX {

namespace {

struct Request {
    uint64_t id = 0;  // 0: none
    std::string url;
};

} // namespace

// Everything the game's thread and the worker share: the two queues and the
// stop flag. Kept alive by both, so a worker that outlives its owner's wait
// still finds it.
struct OnlineWorker::Shared {
    Shared(const WebAccess::Limits& l, const Polls& p)
        : limits(l)
        , polls(p)
    {
    }
    ~Shared()
    {
        if (CURLM* handle = multi.load())
            curl_multi_cleanup(handle);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    void wake()
    {
        if (CURLM* handle = multi.load())
            curl_multi_wakeup(handle);
        idle.notify_all();
    }
    void run();
    // Waits for a request or a wake-up, at most the idle time.
    void waitIdle();
    // Runs one request on the multi handle; false when stopped on the way.
    bool perform(const Request& request, Reply& reply);

    const WebAccess::Limits limits;
    const Polls polls;
    // Made by the worker when it starts: libcurl (and the TLS library under it) is only
    // started once the game goes online, and holds its memory from then on.
    std::atomic<CURLM*> multi {nullptr};
    std::mutex mutex;
    std::condition_variable ended;
    // Wakes a worker without libcurl.
    std::condition_variable idle;
    std::deque<Request> requests;
    std::deque<Reply> replies;
    std::atomic<bool> stopping {false};
    bool done = false;
};

bool OnlineWorker::Shared::perform(const Request& request, Reply& reply)
{
    WebAccess web(limits);
    if (!web.Start(request.url.c_str()))
        return true;
    CURL* easy = static_cast<CURL*>(web.handle());
    CURLM* handle = multi.load();
    if (!handle || curl_multi_add_handle(handle, easy) != CURLM_OK)
        return true;
    bool finished = false;
    CURLcode result = CURLE_OK;
    while (!finished && !stopping) {
        int running = 0;
        curl_multi_perform(handle, &running);
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(handle, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                finished = true;
                result = message->data.result;
            }
        }
        if (!finished)
            curl_multi_poll(handle, nullptr, 0, static_cast<int>(polls.transfer.count()), nullptr);
    }
    curl_multi_remove_handle(handle, easy);
    if (!finished)
        return false;
    web.Finish(result);
    reply.status = web.status();
    reply.complete = web.replyComplete();
    TString body;
    web.ReplyBody(body);
    reply.body.assign(body.c_str(), body.length());
    return true;
}

void OnlineWorker::Shared::waitIdle()
{
    if (CURLM* handle = multi.load()) {
        curl_multi_poll(handle, nullptr, 0, static_cast<int>(polls.idle.count()), nullptr);
        return;
    }
    std::unique_lock lock(mutex);
    idle.wait_for(lock, polls.idle,
        [this] { return stopping || !requests.empty(); });
}

void OnlineWorker::Shared::run()
{
    // Without libcurl every request is answered as one that got no reply.
    if (WebAccess::LibraryReady())
        multi.store(curl_multi_init());
    while (!stopping) {
        Request request;
        {
            std::unique_lock lock(mutex);
            if (!requests.empty()) {
                request = std::move(requests.front());
                requests.pop_front();
            }
        }
        if (request.id == 0) {
            waitIdle();
            continue;
        }
        Reply reply;
        reply.id = request.id;
        if (!perform(request, reply))
            break;
        const std::lock_guard lock(mutex);
        replies.push_back(std::move(reply));
    }
    const std::lock_guard lock(mutex);
    done = true;
    ended.notify_all();
}

OnlineWorker::OnlineWorker(const WebAccess::Limits& limits)
    : OnlineWorker(limits, Polls())
{
}

OnlineWorker::OnlineWorker(const WebAccess::Limits& limits, const Polls& polls)
    : shared_(std::make_shared<Shared>(limits, polls))
{
}

OnlineWorker::~OnlineWorker()
{
    stop(std::chrono::seconds(1));
}

void OnlineWorker::measure(std::chrono::steady_clock::time_point since)
{
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - since;
    if (spent.count() > longestHandOver_)
        longestHandOver_ = spent.count();
}

uint64_t OnlineWorker::submit(const char* url)
{
    if (stopped_)
        return 0;
    const auto since = std::chrono::steady_clock::now();
    if (!thread_.joinable())
        thread_ = std::thread([shared = shared_] { shared->run(); });
    const uint64_t id = nextId_++;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->requests.push_back(Request {id, url});
    }
    shared_->wake();
    ++inFlight_;
    measure(since);
    return id;
}

bool OnlineWorker::take(Reply& out)
{
    if (inFlight_ == 0)
        return false;
    const auto since = std::chrono::steady_clock::now();
    bool taken = false;
    {
        const std::lock_guard lock(shared_->mutex);
        if (!shared_->replies.empty()) {
            out = std::move(shared_->replies.front());
            shared_->replies.pop_front();
            taken = true;
        }
    }
    if (taken)
        --inFlight_;
    measure(since);
    return taken;
}

bool OnlineWorker::stop(std::chrono::milliseconds wait)
{
    if (stopped_)
        return true;
    stopped_ = true;
    inFlight_ = 0;
    if (!thread_.joinable())
        return true;
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->requests.clear();
        shared_->stopping = true;
        shared_->wake();
        ended = shared_->ended.wait_for(lock, wait, [this] { return shared_->done; });
    }
    // A worker still in libcurl holds its own share of what it touches and ends on its own.
    if (ended)
        thread_.join();
    else
        thread_.detach();
    return ended;
}

} // namespace JX
