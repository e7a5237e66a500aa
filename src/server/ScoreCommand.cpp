/*
 * Turns a score package into a ScoreCommand. The Base64 URL text is decoded, unsealed under the
 * query key, checked for zero bytes and parsed as percent-escaped fields. readCommand then checks
 * the fields every command shares and those of its kind. Each step stops at the first failure and
 * leaves a short reason for the caller.
 */
#include "server/ScoreCommand.h"

#include "core/DecimalText.h"
#include "data/Base64.h"
#include "data/SealedText.h"
#include "server/FieldRules.h"
#include "server/PlayerName.h"
#include "server/QueryText.h"

#include <cstring>

namespace JX {

namespace {

bool fail(std::string& reason, const char* why)
{
    reason = why;
    return false;
}

// Checks os, salt and mail, which every command must carry; salt must fit in 32 bits because it is
// kept as a uint32_t.
bool readCommon(const QueryText& query, ScoreCommand& out, std::string& reason)
{
    const std::string* platform = query.find("os");
    const std::string* salt = query.find("salt");
    const std::string* mail = query.find("mail");
    uint64_t saltValue = 0;
    if (!platform || !isValidPlatform(*platform))
        return fail(reason, "missing or bad os");
    if (!salt || !parseDecimal(*salt, UINT32_MAX, saltValue))
        return fail(reason, "missing or bad salt");
    if (!mail || !isValidMail(*mail))
        return fail(reason, "missing or bad mail");
    out.platform = *platform;
    out.salt = static_cast<uint32_t>(saltValue);
    out.mail = *mail;
    return true;
}

bool readBoard(const QueryText& query, ScoreCommand& out, std::string& reason)
{
    const std::string* board = query.find("leaderboard");
    if (!board || !isValidBoardName(*board))
        return fail(reason, "missing or bad leaderboard");
    out.board = *board;
    return true;
}

bool readCommand(const QueryText& query, ScoreCommand& out, std::string& reason)
{
    const std::string* command = query.find("cmd");
    if (!command)
        return fail(reason, "missing cmd");
    // The shared fields are checked before the command name is matched, so a package with an
    // unknown cmd and a bad mail is refused for its mail.
    if (!readCommon(query, out, reason))
        return false;
    if (*command == "register") {
        out.kind = ScoreCommand::Kind::Register;
        const std::string* name = query.find("name");
        // onlyHas refuses any field outside the command's set, but the fields of the set may still
        // be absent, which the checks that follow catch.
        if (!query.onlyHas({"cmd", "mail", "name", "os", "salt"}))
            return fail(reason, "unexpected field");
        std::optional<std::string> normalised = name ? normalisedPlayerName(*name) : std::nullopt;
        if (!normalised)
            return fail(reason, "missing or bad name");
        out.name = std::move(*normalised);
        return true;
    }
    if (*command == "add") {
        out.kind = ScoreCommand::Kind::Add;
        const std::string* score = query.find("score");
        if (!query.onlyHas({"cmd", "leaderboard", "score", "mail", "os", "salt"}))
            return fail(reason, "unexpected field");
        if (!score || !parseDecimal(*score, UINT64_MAX, out.score) || out.score == 0)
            return fail(reason, "missing or bad score");
        return readBoard(query, out, reason);
    }
    if (*command == "xml") {
        out.kind = ScoreCommand::Kind::Fetch;
        if (!query.onlyHas({"cmd", "leaderboard", "start", "count", "timerange", "mail", "os", "salt"}))
            return fail(reason, "unexpected field");
        // start and count may be absent, and parseRankWindow then gives rank 1 and maxRowsPerFetch
        // rows.
        if (!parseRankWindow(query.find("start"), query.find("count"), out.start, out.count))
            return fail(reason, "bad start or count");
        if (!parseTimeRange(query.find("timerange"), out.range))
            return fail(reason, "bad timerange");
        return readBoard(query, out, reason);
    }
    return fail(reason, "unknown cmd");
}

} // namespace

bool parseRankWindow(const std::string* start, const std::string* count, int& firstRank, int& rows, int highestFirst)
{
    uint64_t first = 1;
    uint64_t many = maxRowsPerFetch;
    // An absent value keeps its default, while a present one must parse within its bound: the
    // first rank at most highestFirst, the count at most maxRowsPerFetch.
    if ((start && !parseDecimal(*start, static_cast<uint64_t>(highestFirst), first)) || (count && !parseDecimal(*count, maxRowsPerFetch, many)))
        return false;
    // Zero passes parseDecimal, so it is refused here: ranks count from 1 and a fetch needs at
    // least one row.
    if (first == 0 || many == 0)
        return false;
    firstRank = static_cast<int>(first);
    rows = static_cast<int>(many);
    return true;
}

bool parseTimeRange(const std::string* text, TimeRange& out)
{
    uint64_t value = 1;
    if (text && !parseDecimal(*text, 3, value))
        return false;
    // Both 0 and the default 1 give AllTime, while 2 and 3 cast straight to Week and Day because
    // the enum's values match those numbers.
    out = value == 0 ? TimeRange::AllTime : static_cast<TimeRange>(value);
    return true;
}

bool decodeScorePackage(std::string_view package, const TString& key, ScoreCommand& out, std::string& reason)
{
    if (package.empty() || package.size() > maxPackageLength)
        return fail(reason, "missing or over-long package");
    TString text;
    if (!base64UrlDecode(package.data(), package.size(), text))
        return fail(reason, "package is not Base64");
    // A package must be sealed: plain text would otherwise pass as "unsealed".
    if (!hasSealTrailer(text) || !unseal(text, key))
        return fail(reason, "package is not sealed under the query key");
    if (std::memchr(text.data(), 0, text.length()))
        return fail(reason, "package holds a zero byte");
    // The game percent-escapes every value, so a name may hold '&', '=' or '%'.
    QueryText query;
    if (!query.parse(std::string_view(text.data(), text.length()), QueryText::Decoding::Percent))
        return fail(reason, "malformed package fields");
    // The command is built in a local, so out is left untouched when any check fails.
    ScoreCommand command;
    if (!readCommand(query, command, reason))
        return false;
    out = std::move(command);
    return true;
}

} // namespace JX
