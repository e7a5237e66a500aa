// The wire form of the online score service's requests: the sealed, encoded
// package of a command, the query and board page addresses, and sending one
// command the way the game does. Free functions; user-interface thread only
// (sealing swaps the process-wide key for a moment).
#pragma once

#include "core/TString.h"
#include "online/WebAccess.h"

#include <cstdint>

namespace JX {

// The service's script on its host.
constexpr const char* onlineScriptPath = "ostrelscores.php";
// The platform name every package carries in "os".
constexpr const char* onlinePlatformName = "Linux";

// The value percent-escaped: everything but ASCII letters, digits and "-._~"
// becomes %XX, so that a player's text cannot add parameters to a command.
TString onlineEscaped(const char* value);

// "HOST" or "HOST:PORT" made of letters, digits and ".-:[]" only, so that a
// setting cannot change the path or add credentials to the address.
bool isValidOnlineHost(const char* host);

// A salt for a new package from the system's random source. The server refuses a package whose
// salt it has seen from that player, so salts must not repeat whatever seed the game's own
// generator was given (scripted play, two starts in one second); that generator is the fallback
// when the system has no random source, and it is not drawn from otherwise, so the cards dealt
// for a seed do not depend on what was sent.
uint32_t freshPackageSalt();

// The package of a command: the command, "&os=Linux" and "&salt=SALT", sealed
// without compression under the key, then Base64 in its URL form. Empty when
// the command or key is empty or memory ran out.
TString onlinePackage(const char* command, uint32_t salt, const char* key);

// "http://HOST/ostrelscores.php?package=PACKAGE".
TString onlineQueryUrl(const char* host, const TString& package);

// The board page of a table: "http://HOST/ostrelscores.php?cmd=show&leaderboard=NAME
// &start=1&count=25&nav=1", with "&css=CSS" when css is not empty (both escaped).
TString onlinePageUrl(const char* host, const char* onlineName, const char* css);

// Sends one command with a fresh salt. Without a reply wanted, true once the
// service has accepted the request; otherwise true when the whole body has
// arrived (in reply). False for an invalid host, an empty key or command, and
// every failed request.
bool sendOnlineCommand(const char* host, const char* key, const char* command, TString* reply,
    const WebAccess::Limits& limits = WebAccess::Limits());

} // namespace JX
