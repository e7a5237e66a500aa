/*
 * Routes one request target: it checks the target's length and path, parses the query, then either
 * decodes and runs a sealed package (register, add or fetch) or builds the board page. Fetches and
 * pages are served through a cache keyed by board, range, start, count and view, and are read from
 * the store only on a miss. Successful writes drop cache entries here, and the store's change
 * notices drop them for writes made elsewhere. The constructor registers that notice callback and
 * the destructor clears it.
 */
#include "server/RequestHandler.h"

#include "server/BoardPage.h"
#include "server/FieldRules.h"
#include "server/QueryText.h"
#include "server/ScoreCommand.h"
#include "server/ScoreReplies.h"

#include <algorithm>

namespace JX {

namespace {

constexpr const char* xmlType = "application/xml; charset=utf-8";
constexpr const char* htmlType = "text/html; charset=utf-8";

HttpReply xmlReply(int status, std::string body)
{
    return {status, xmlType, std::move(body)};
}

HttpReply refused(int status, const std::string& message)
{
    return xmlReply(status, errorReply(status, message));
}

constexpr const char* unknownBoardMessage = "unknown leaderboard";

HttpReply alreadySeen()
{
    return refused(409, "already seen");
}

HttpReply storageFailed()
{
    return refused(503, "the score store is not available");
}

// start is a 1-based rank and the store takes an offset, so start 1 reads from offset 0.
ScoreQuery queryOf(const ScoreCache::Key& key, int64_t now)
{
    return {key.board, key.range, now, key.start - 1, key.count};
}

} // namespace

RequestHandler::RequestHandler(ScoreStore& store, const std::string& queryKey, const ProtocolLimits& limits)
    : store_(store), key_(queryKey.c_str()), boards_(limits.boards), signUps_(limits.signUps)
{
    // An empty board name in a notice drops every cached entry, and a named board drops only that
    // board's entries.
    store_.watchChanges([this](std::string_view board) {
        if (board.empty())
            cache_.dropAll();
        else
            cache_.dropBoard(std::string(board));
    });
}

RequestHandler::~RequestHandler()
{
    // The registered callback captures this, so it is cleared before the handler goes away and the
    // store cannot call into a destroyed handler.
    store_.watchChanges({});
}

bool RequestHandler::servesBoard(std::string_view board) const
{
    return std::find(boards_.begin(), boards_.end(), board) != boards_.end();
}

HttpReply RequestHandler::handle(
    std::string_view target, int64_t now, const std::string& client, const std::string& acceptLanguage) const
{
    if (target.size() > maxTargetLength)
        return refused(414, "request too long");
    const size_t mark = target.find('?');
    // With no '?', mark is npos and the whole target must equal scriptPath exactly.
    if (target.substr(0, mark) != scriptPath)
        return refused(404, "not found");
    QueryText query;
    const std::string_view text = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    if (!query.parse(text, QueryText::Decoding::Percent))
        return refused(400, "malformed query");
    // A package must be the only parameter. Otherwise only cmd=show leads anywhere, and every
    // other query is refused with 400.
    if (const std::string* package = query.find("package")) {
        if (query.size() != 1)
            return refused(400, "unexpected parameter beside the package");
        return runCommand(*package, now, client);
    }
    const std::string* command = query.find("cmd");
    if (command && *command == "show") {
        HttpReply reply = showBoard(query, now, acceptLanguage);
        reply.command = "page";
        return reply;
    }
    return refused(400, "no package and no page asked for");
}

HttpReply RequestHandler::runCommand(const std::string& package, int64_t now, const std::string& client) const
{
    ScoreCommand command;
    std::string reason;
    if (!decodeScorePackage(package, key_, command, reason))
        return refused(400, reason);
    // names is indexed by the kind's value, so its order must stay that of ScoreCommand::Kind:
    // Register, Add, Fetch.
    static constexpr std::string_view names[] = {"register", "add", "fetch"};
    HttpReply reply = runDecoded(command, now, client);
    reply.command = names[static_cast<size_t>(command.kind)];
    return reply;
}

HttpReply RequestHandler::runDecoded(const ScoreCommand& command, int64_t now, const std::string& client) const
{
    // Registration names no board, so only add and fetch are checked against the served boards.
    // Only registration is limited per client address, using now in seconds.
    if (command.kind != ScoreCommand::Kind::Register && !servesBoard(command.board))
        return refused(400, unknownBoardMessage);
    if (command.kind == ScoreCommand::Kind::Register && !signUps_.allow(client, static_cast<double>(now)))
        return refused(429, "too many registrations");
    // A command that stores something runs once: its package cannot be
    // replayed. The store notes the package in the write's own transaction.
    switch (command.kind) {
    case ScoreCommand::Kind::Register:
        switch (store_.registerPlayer(command.mail, command.name, command.salt, now)) {
        case ScoreStore::RegisterResult::Registered: break;
        case ScoreStore::RegisterResult::Replayed: return alreadySeen();
        case ScoreStore::RegisterResult::NameTaken: return refused(403, nameTakenMessage);
        case ScoreStore::RegisterResult::Failed: return storageFailed();
        }
        // A name can appear on any board, so the whole cache is dropped. An add changes only its
        // own board, so only that board is dropped.
        cache_.dropAll(); // a new name shows on every board
        return xmlReply(200, registerReply(command.mail, command.name));
    case ScoreCommand::Kind::Add:
        switch (store_.addScore(command.board, command.score, command.mail, command.salt, now)) {
        case ScoreStore::AddResult::Added: break;
        case ScoreStore::AddResult::Replayed: return alreadySeen();
        case ScoreStore::AddResult::UnknownPlayer: return refused(400, "unknown player");
        case ScoreStore::AddResult::Failed: return storageFailed();
        }
        cache_.dropBoard(command.board);
        return xmlReply(200, addReply());
    // A fetch leaves the switch and is answered through the cache, under the view "fetch".
    case ScoreCommand::Kind::Fetch: break;
    }
    std::string reply;
    const auto build = [&](const std::vector<ScoreRow>& rows) { return fetchReply(command.board, rows, command.start); };
    if (!replyOf({command.board, command.range, command.start, command.count, "fetch"}, now, build, reply))
        return storageFailed();
    return xmlReply(200, std::move(reply));
}

HttpReply RequestHandler::showBoard(const QueryText& query, int64_t now, const std::string& acceptLanguage) const
{
    // Any parameter outside this list is refused, and cmd is already known to be "show".
    if (!query.onlyHas({"cmd", "leaderboard", "start", "count", "nav", "timerange", "css"}))
        return refused(400, "unexpected parameter");
    BoardPageRequest page;
    const std::string* board = query.find("leaderboard");
    const std::string* navigation = query.find("nav");
    const std::string* style = query.find("css");
    if (!board || !isValidBoardName(*board))
        return refused(400, "missing or bad leaderboard");
    if (!servesBoard(*board))
        return refused(404, unknownBoardMessage);
    if (!parseRankWindow(query.find("start"), query.find("count"), page.start, page.count, maxPageRank)
        || !parseTimeRange(query.find("timerange"), page.range))
        return refused(400, "bad start, count or timerange");
    page.board = *board;
    // Navigation is on unless nav is exactly "0", and the style is empty when css is absent.
    page.navigation = !navigation || *navigation != "0";
    page.style = style ? *style : std::string();
    page.acceptLanguage = acceptLanguage;
    std::string reply;
    const auto build = [&](const std::vector<ScoreRow>& rows) { return boardPage(page, rows); };
    if (!replyOf({page.board, page.range, page.start, page.count, pageView(page)}, now, build, reply))
        return storageFailed();
    return {200, htmlType, std::move(reply)};
}

template <class Build>
bool RequestHandler::replyOf(const ScoreCache::Key& key, int64_t now, const Build& build, std::string& reply) const
{
    uint64_t version = 0;
    // On a miss, find fills version, and that value is handed back to put with the newly built
    // reply.
    if (cache_.find(key, now, reply, version))
        return true;
    std::vector<ScoreRow> rows;
    // A failed store read returns before put, so failures are never cached and the next request
    // tries the store again.
    if (!store_.topScores(queryOf(key, now), rows))
        return false;
    reply = build(rows);
    cache_.put(key, now, reply, version);
    return true;
}

} // namespace JX
