/*
 * Drives one libcurl easy handle per object. Start clears earlier state and configures a GET with
 * no-cache headers, time-outs, redirect and size limits, routing received bytes through receive
 * into append. The transfer is then run either by Open through curl_easy_perform or by the caller
 * on the handle. After the transfer, Finish reads the status and decides whether the reply is open
 * (2xx) and complete. The body lives in a realloc-grown buffer that Reset frees, while file-level
 * atomics count blocking opens and a plain static records connectivity once.
 */
#include "online/WebAccess.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>

namespace JX {

namespace {

// -1 until the first test, then 1 (connected) or 0.
int connectivity = -1;

// Atomics, since these statistics are read through static functions that need not run on the
// requesting thread.
std::atomic<double> longestBlockingOpen {0.0};
std::atomic<uint64_t> blockingOpens {0};
// Set before curl_global_init runs, so LibraryStarted reports true even when the start failed.
std::atomic<bool> curlStarted {false};

bool curlReady()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // curl_global_init runs a single time.
    static const bool ready = [] {
        curlStarted = true;
        return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }();
    return ready;
}

// The host part of "[http://]HOST[:PORT][/...]".
TString hostOf(const char* address)
{
    if (std::strncmp(address, "http://", 7) == 0)
        address += 7;
    TString host(address);
    host.cutAtFirst('/');
    if (host.c_str()[0] == '[') {
        host.cutAtFirst(']');
        return TString(host.c_str() + 1);
    }
    host.cutAtFirst(':');
    return host;
}

bool isLoopback(const TString& host)
{
    // A purely textual test: only "localhost", "::1" and addresses starting "127." count as this
    // machine.
    return host.equals("localhost") || host.equals("::1") || std::strncmp(host.c_str(), "127.", 4) == 0;
}

// Some network interface other than the loopback one is up and has an address.
bool hasNetworkInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    // The loop stops at the first interface that is up, running, has an address and is not
    // loopback.
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
        found = entry->ifa_addr && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING)
            && !(entry->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return found;
}

} // namespace

WebAccess::WebAccess()
    : WebAccess(Limits())
{
}

WebAccess::WebAccess(const Limits& limits)
    : limits_(limits)
    , buffer_(nullptr, std::free)
{
    // When the library failed to start, curl_ stays null and every Start returns false.
    if (curlReady())
        curl_ = curl_easy_init();
}

WebAccess::~WebAccess()
{
    // The header list and the body are freed before the handle itself.
    Reset();
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
}

void WebAccess::Reset()
{
    // curl_slist_free_all accepts null, so Reset is also safe before any request.
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
    buffer_.reset();
    capacity_ = 0;
    size_ = 0;
    status_ = 0;
    open_ = false;
    complete_ = false;
}

bool WebAccess::Open(const char* url)
{
    if (!Start(url))
        return false;
    // Counted before the transfer, so failed opens count too.
    blockingOpens.fetch_add(1);
    const auto since = std::chrono::steady_clock::now();
    const bool opened = Finish(curl_easy_perform(static_cast<CURL*>(curl_)));
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    if (spent > longestBlockingOpen.load())
        longestBlockingOpen.store(spent);
    return opened;
}

bool WebAccess::Start(const char* url)
{
    if (!curl_)
        return false;
    // Clears any earlier reply first, so even a refused url leaves no stale body or status behind.
    Reset();
    if (!url || !*url)
        return false;

    CURL* curl = static_cast<CURL*>(curl_);
    // Drops every option set for an earlier request on the same handle before new ones are
    // applied.
    curl_easy_reset(curl);
    // Every request goes to the server itself: no cache on the way answers it.
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    // curl_slist_append returns null on failure and leaves the list it was given. The first list
    // is therefore freed here when the second append fails; freeing null is harmless when the
    // first append failed.
    curl_slist* withPragma = headers ? curl_slist_append(headers, "Pragma: no-cache") : nullptr;
    if (!withPragma) {
        curl_slist_free_all(headers);
        return false;
    }
    headers_ = withPragma;
    // Rounds milliseconds up to whole seconds with a floor of 1: 1500 ms gives 2 s, and 0 ms gives
    // 1 s.
    const long receiveSeconds = std::max(1L, (limits_.receiveMilliseconds + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent);
    // Restricts both the first request and every redirect target to HTTP and HTTPS.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectMilliseconds);
    // Less than one byte a second over the receive time-out ends the request.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, receiveSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalMilliseconds);
    // libcurl refuses early a reply whose announced length is over the cap; append enforces the
    // same cap on the bytes that actually arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodySize));
    // No signals from libcurl: it runs on the worker thread, beside the game's own handlers.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // One connection per request, as a server that answers one request a connection expects.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // The static receive gets this object back through CURLOPT_WRITEDATA.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebAccess::receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    return true;
}

bool WebAccess::Finish(int curlResult)
{
    // The header list must live until the transfer ends, so it is freed only here.
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
    // libcurl reports 0 when no response arrived.
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_RESPONSE_CODE, &status_);
    open_ = status_ >= 200 && status_ < 300;
    // A 404 that arrived whole gives open false and complete true, so ReplyBody can still return
    // the server's error text. An incomplete transfer loses its partial body.
    complete_ = status_ != 0 && curlResult == CURLE_OK;
    if (!complete_) {
        buffer_.reset();
        capacity_ = 0;
        size_ = 0;
    }
    return open_;
}

int WebAccess::ReadAll()
{
    // Both a 2xx status and a whole transfer are needed for 1.
    return open_ && complete_ ? 1 : 0;
}

void WebAccess::Body(TString& out) const
{
    if (open_)
        ReplyBody(out);
    else
        out.clear();
}

void WebAccess::ReplyBody(TString& out) const
{
    if (buffer_)
        out.assign(buffer_.get(), size_);
    else
        out.clear();
}

bool WebAccess::makeRoom()
{
    // Called only at chunk boundaries. On the first call, capacity 0 grows to 16384; at size 8192,
    // 8192 + 8192 is not below 16384, so the buffer grows to 24576.
    if (size_ + readChunk < capacity_)
        return true;
    const size_t grown = buffer_ ? capacity_ + readChunk : 2 * readChunk;
    // realloc with a null pointer allocates fresh, so the first growth needs no special case.
    char* bytes = static_cast<char*>(std::realloc(buffer_.get(), grown));
    if (!bytes)
        return false;
    (void)buffer_.release();
    buffer_.reset(bytes);
    capacity_ = grown;
    return true;
}

// The body is read in reads of readChunk bytes, each after making room, however
// libcurl splits what arrives.
bool WebAccess::append(const char* bytes, size_t n)
{
    while (n > 0) {
        // Each piece fills only up to the next chunk boundary. With size 8000 and 500 bytes
        // offered, 192 are copied, then makeRoom runs at 8192 before the remaining 308.
        const size_t piece = std::min(n, readChunk - size_ % readChunk);
        // Any piece that would pass maxBodySize fails the whole append before copying; receive
        // then returns 0 and the transfer ends.
        if (size_ + piece > limits_.maxBodySize || (size_ % readChunk == 0 && !makeRoom()))
            return false;
        std::memcpy(buffer_.get() + size_, bytes, piece);
        size_ += piece;
        bytes += piece;
        n -= piece;
    }
    return true;
}

size_t WebAccess::receive(char* bytes, size_t size, size_t count, void* self)
{
    // libcurl passes the byte count as size times count.
    const size_t n = size * count;
    // Taking fewer bytes than offered makes libcurl end the request.
    return static_cast<WebAccess*>(self)->append(bytes, n) ? n : 0;
}

double WebAccess::LongestBlockingOpen()
{
    return longestBlockingOpen.load();
}

uint64_t WebAccess::BlockingOpens()
{
    return blockingOpens.load();
}

bool WebAccess::LibraryReady()
{
    return curlReady();
}

bool WebAccess::LibraryStarted()
{
    return curlStarted.load();
}

bool WebAccess::IsOnline(const char* host)
{
    // Decided on the first call only. The host given on later calls is ignored, as is any later
    // change in the network.
    if (connectivity < 0)
        connectivity = (host && isLoopback(hostOf(host))) || hasNetworkInterface() ? 1 : 0;
    return connectivity == 1;
}

} // namespace JX
