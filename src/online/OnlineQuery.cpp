/*
 * Builds and sends the online score service's requests. A command gets the platform name and a
 * salt appended, is sealed under the query key and Base64-URL encoded into a package, and that
 * package becomes the package parameter of a plain HTTP GET. Player text passes through
 * onlineEscaped and the host through isValidOnlineHost before either reaches an address.
 * sendOnlineCommand runs that whole path on the calling thread with its own WebAccess.
 */
#include "online/OnlineQuery.h"

#include "core/Random.h"
#include "data/Base64.h"
#include "data/SealKey.h"
#include "data/SealedText.h"

#include <cstring>

#include <sys/random.h>

namespace JX {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool isHostCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == ':' || c == '[' || c == ']';
}

} // namespace

TString onlineEscaped(const char* value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    TString out;
    // A null value escapes to an empty string.
    for (const char* p = value ? value : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (isUnreserved(c)) {
            out.append(*p);
        } else {
            // Each byte outside the unreserved set becomes '%' and its two hex nibbles: a space
            // (0x20) gives "%20" and '@' (0x40) gives "%40". The bytes of multi-byte UTF-8 are
            // escaped one by one.
            const char escape[3] = {'%', digits[c >> 4], digits[c & 15]};
            out.append(escape, 3);
        }
    }
    return out;
}

bool isValidOnlineHost(const char* host)
{
    // "[::1]:8080" passes, while "user@host" and "host/path" fail on their first character outside
    // the set.
    if (!host || !*host || std::strlen(host) > 255)
        return false;
    for (const char* p = host; *p; ++p)
        if (!isHostCharacter(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

TString onlinePackage(const char* command, uint32_t salt, const char* key)
{
    if (!command || !*command || !key || !*key)
        return TString();
    TString text(command);
    text.appendFormat("&os=%s&salt=%u", onlinePlatformName, salt);
    {
        // The scoped key ends with this block, which comes before the encoding and also covers the
        // early return.
        const ScopedSealKey queryKey(key);
        if (!seal(text, false))
            return TString();
    }
    return base64UrlEncode(text.data(), text.length());
}

TString onlineQueryUrl(const char* host, const TString& package)
{
    TString url;
    url.format("http://%s/%s?package=", host, onlineScriptPath);
    url.append(package);
    return url;
}

TString onlinePageUrl(const char* host, const char* onlineName, const char* css)
{
    TString url;
    url.format("http://%s/%s?cmd=show&leaderboard=%s&start=1&count=25&nav=1", host, onlineScriptPath,
        onlineEscaped(onlineName).c_str());
    if (css && *css)
        url.appendFormat("&css=%s", onlineEscaped(css).c_str());
    return url;
}

uint32_t freshPackageSalt()
{
    uint32_t salt = 0;
    // getrandom answers the number of bytes written, so a short read or -1 falls back to the
    // game's generator.
    if (getrandom(&salt, sizeof salt, 0) == static_cast<ssize_t>(sizeof salt))
        return salt;
    return random_u32();
}

bool sendOnlineCommand(
    const char* host, const char* key, const char* command, TString* reply, const WebAccess::Limits& limits)
{
    if (!isValidOnlineHost(host))
        return false;
    const TString package = onlinePackage(command, freshPackageSalt(), key);
    if (package.empty())
        return false;
    WebAccess web(limits);
    if (!web.Open(onlineQueryUrl(host, package).c_str()))
        return false;
    // When no reply is wanted, a successful Open is enough and the body is never read.
    if (!reply)
        return true;
    // Only a ReadAll result of 1 counts as the whole body having arrived.
    if (web.ReadAll() != 1)
        return false;
    web.Body(*reply);
    return true;
}

} // namespace JX
