/*
 * Builds a ServerOptions from the command line and from config-file text. parseServerOptions
 * splits argv into flag and value pairs. It reads every --config file first, then applies the
 * remaining flags through the same applySetting that handles file lines, so a flag overrides the
 * file wherever it appears in argv. readServerConfig walks the text a line at a time and hands
 * each "name = value" pair to applySetting, which sends it to a range-checked parser for that
 * setting. The parsers shown here write their target only when the value is accepted.
 */
#include "server/ServerOptions.h"

#include "data/BoardName.h"
#include "data/PathBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace JX {

namespace {

// Accepts a base-10 integer in [low, high]. For example, "8080x" stops strtol at 'x', so *end is
// non-zero and the value is refused. strtol skips leading whitespace, but callers pass trimmed
// text.
bool parseInt(const std::string& text, long low, long high, int& out)
{
    if (text.empty())
        return false;
    // strtol sets errno only on overflow, so it is cleared first; a leftover errno from an earlier
    // call would otherwise reject a good value.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

// An overflowing value comes back as infinity, and "inf" or "nan" are also refused, both through
// the isfinite test; no errno check is needed.
bool parseNumber(const std::string& text, double low, double high, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

// "ADDRESS:PORT", the address of IPv6 in brackets.
bool parseAddress(const std::string& text, std::string& outHost, int& outPort)
{
    // The last colon is the port separator, so "[::1]:8080" splits into "[::1]" and "8080", and
    // the brackets are then stripped to give "::1". A colon at position 0 means the host is empty.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    int port = 0;
    // Port 0 is allowed, and the usage text describes it as picking a free port. A host that is
    // empty after stripping, as in "[]:80", is refused.
    if (host.empty() || !parseInt(text.substr(colon + 1), 0, 65535, port))
        return false;
    outHost = host;
    outPort = port;
    return true;
}

// Only the exact lowercase words are accepted; "Yes" or "1" fail.
bool parseSwitch(const std::string& text, bool& out)
{
    if (text != "yes" && text != "no")
        return false;
    out = text == "yes";
    return true;
}

// Board names separated by commas (blanks around them allowed).
bool parseBoards(const std::string& text, std::vector<std::string>& boards)
{
    // The names are collected in a local vector so that one bad name leaves the previous board
    // list untouched. Only spaces are trimmed: "a, b" gives "a" and "b", while a tab stays inside
    // the name and goes to isValidBoardName.
    std::vector<std::string> read;
    size_t start = 0;
    while (start <= text.size()) {
        // When no comma is left, find returns npos and min clamps it to the end. The last piece
        // then runs to the end of the text, start becomes size + 1, and the loop stops. Empty text
        // or a trailing comma produces one empty piece, which isValidBoardName must judge.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const size_t first = part.find_first_not_of(' ');
        const std::string board = first == std::string::npos ? "" : part.substr(first, part.find_last_not_of(' ') - first + 1);
        if (!isValidBoardName(board))
            return false;
        read.push_back(board);
        start = comma + 1;
    }
    boards = std::move(read);
    return true;
}

// Accepts 1 to 64 printable ASCII characters with no space. Bytes of 0x80 and above are refused
// whether char is signed (they are negative, so they fail the first test) or unsigned (they fail
// the second).
bool isValidKey(const std::string& key)
{
    if (key.empty() || key.size() > 64)
        return false;
    for (const char c : key)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

// Applies one setting by its config-file name; false for an unknown name or a bad value.
bool applySetting(const std::string& name, const std::string& value, ServerOptions& options, std::string& message)
{
    // Each `cond && (field = value, true)` assigns only after the check passes, because &&
    // short-circuits.
    bool valid = false;
    if (name == "listen")
        valid = parseAddress(value, options.host, options.port);
    else if (name == "database")
        valid = !value.empty() && (options.database = value, true);
    else if (name == "key")
        valid = isValidKey(value) && (options.key = value, true);
    else if (name == "threads")
        valid = parseInt(value, 1, 1024, options.threads);
    else if (name == "db_connections")
        valid = parseInt(value, 1, 1024, options.databaseConnections);
    else if (name == "rate_limit")
        valid = parseNumber(value, 0.01, 1e9, options.rateLimit);
    else if (name == "burst_seconds")
        valid = parseNumber(value, 0.0, 3600.0, options.burstSeconds);
    else if (name == "io_timeout")
        valid = parseInt(value, 1, 600, options.ioTimeoutSeconds);
    else if (name == "request_timeout")
        valid = parseInt(value, 1, 600, options.requestTimeoutSeconds);
    else if (name == "connections_per_address")
        valid = parseInt(value, 1, 100000, options.connectionsPerAddress);
    else if (name == "connections_per_network")
        valid = parseInt(value, 1, 1000000, options.connectionsPerNetwork);
    else if (name == "trusted_proxy")
        valid = options.trustedProxies.parse(value);
    else if (name == "max_connections")
        valid = parseInt(value, 1, 1000000, options.maxConnections);
    else if (name == "boards")
        valid = parseBoards(value, options.protocol.boards);
    else if (name == "signups_per_network")
        valid = parseNumber(value, 1.0, 1e6, options.protocol.signUps.perNetwork);
    else if (name == "signups_per_minute")
        valid = parseNumber(value, 1.0, 1e6, options.protocol.signUps.total);
    else if (name == "ipv4_prefix")
        valid = parseInt(value, 8, 32, options.protocol.signUps.prefix.ipv4);
    else if (name == "ipv6_prefix")
        valid = parseInt(value, 16, 128, options.protocol.signUps.prefix.ipv6);
    else if (name == "metrics_listen")
        valid = parseAddress(value, options.metricsHost, options.metricsPort);
    else if (name == "access_log")
        valid = parseSwitch(value, options.accessLog);
    else if (name == "slow_request_ms")
        valid = parseInt(value, 1, 3600000, options.slowRequestMs);
    else {
        // Returns at once so that the "bad value" text below cannot replace this message.
        message = "unknown setting '" + name + "'";
        return false;
    }
    if (!valid)
        message = "bad value '" + value + "' for " + name;
    return valid;
}

// Removing '\r' lets files with CRLF line endings parse. A line of only blanks gives an empty
// string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool readConfigFile(const std::string& path, ServerOptions& options, std::string& message)
{
    // Binary mode keeps the bytes unchanged; carriage returns are then removed by trimmed.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "cannot read the config file " + path;
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (readServerConfig(text, options, message))
        return true;
    // The inner message already begins with "line N: ", so the result reads "path: line N: ...".
    message = path + ": " + message;
    return false;
}

// Command-line options and the config-file settings they stand for.
struct CommandOption {
    const char* flag;
    const char* setting;
};
// A null setting marks --config as naming a file rather than a setting. Only some file settings
// have a flag here.
constexpr CommandOption commandOptions[] = {
    {"--listen", "listen"},
    {"--database", "database"},
    {"--key", "key"},
    {"--threads", "threads"},
    {"--db-connections", "db_connections"},
    {"--rate-limit", "rate_limit"},
    {"--trusted-proxy", "trusted_proxy"},
    {"--metrics-listen", "metrics_listen"},
    {"--access-log", "access_log"},
    {"--config", nullptr},
};

// Splits argv into (option, value) pairs, accepting "--flag value" and "--flag=value".
struct Argument {
    std::string flag;
    std::string value;
    const CommandOption* option = nullptr;
};

// --help only sets a flag and scanning goes on, so a later unknown option is still reported as an
// error. A flag matches only on the exact text before any '=', and "--flag=" gives an empty value,
// which the setting's parser then judges.
bool splitArguments(int argc, const char* const* argv, std::vector<Argument>& out, bool& help, std::string& message)
{
    for (int i = 1; i < argc; ++i) {
        std::string text = argv[i];
        if (text == "--help" || text == "-h") {
            help = true;
            continue;
        }
        Argument argument;
        const size_t equals = text.find('=');
        argument.flag = text.substr(0, equals);
        for (const CommandOption& option : commandOptions)
            if (argument.flag == option.flag)
                argument.option = &option;
        if (!argument.option) {
            message = "unknown option '" + text + "'";
            return false;
        }
        if (equals != std::string::npos)
            argument.value = text.substr(equals + 1);
        else if (i + 1 < argc)
            argument.value = argv[++i];
        else {
            message = "option " + argument.flag + " needs a value";
            return false;
        }
        out.push_back(argument);
    }
    return true;
}

} // namespace

const char* serverUsage()
{
    return "usage: tolvik-server [--listen ADDRESS:PORT] [--database PATH | --database postgresql://...]\n"
           "                     [--key KEY] [--config FILE] [--threads N] [--db-connections N]\n"
           "                     [--rate-limit N] [--trusted-proxy ADDR[,ADDR...]]\n"
           "                     [--metrics-listen ADDRESS:PORT] [--access-log yes|no]\n"
           "\n"
           "Serves the online score tables of Tolvik over HTTP.\n"
           "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:8080; port 0 picks a free one)\n"
           "  --database PATH        an SQLite file (default: scores.sqlite in the player-data folder)\n"
           "  --database URI         a PostgreSQL database, postgresql://user@host/name\n"
           "  --key KEY              the query key shared with the game (default: the game's default)\n"
           "  --config FILE          settings as 'name = value' lines: listen, database, key, threads,\n"
           "                         db_connections, rate_limit, burst_seconds, io_timeout, request_timeout,\n"
           "                         connections_per_address, connections_per_network, max_connections,\n"
           "                         trusted_proxy, boards, signups_per_network, signups_per_minute,\n"
           "                         ipv4_prefix, ipv6_prefix,\n"
           "                         metrics_listen, access_log, slow_request_ms;\n"
           "                         the command line wins\n"
           "  --threads N            worker threads (default 64)\n"
           "  --db-connections N     database connections open at once (default 16)\n"
           "  --rate-limit N         requests per second allowed to one address (default 20)\n"
           "  --trusted-proxy ADDRS  reverse proxies whose X-Forwarded-For names the client\n"
           "  --metrics-listen ADDRESS:PORT  serve Prometheus metrics at /metrics there (default: off)\n"
           "  --access-log yes|no    log every request on stderr (default no)\n";
}

// Because the loop runs while start <= size, a final line without a newline is still read; after a
// trailing newline, the last piece is empty and skipped. Line numbers count from 1.
bool readServerConfig(const std::string& text, ServerOptions& options, std::string& message)
{
    size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        start = end + 1;
        // A '#' anywhere cuts off the rest of the line, so a value cannot contain '#'.
        content = trimmed(content.substr(0, content.find('#')));
        if (content.empty())
            continue;
        // The split is at the first '=', so a value may itself contain '='.
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            message = "line " + std::to_string(line) + ": expected 'name = value'";
            return false;
        }
        if (!applySetting(trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1)), options, message)) {
            message = "line " + std::to_string(line) + ": " + message;
            return false;
        }
    }
    return true;
}

// Multiple config files are read in argv order, so a later file overwrites an earlier one. Help is
// returned only when the whole argument list splits without error.
OptionsResult parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& message)
{
    std::vector<Argument> arguments;
    bool help = false;
    if (!splitArguments(argc, argv, arguments, help, message))
        return OptionsResult::Error;
    if (help) {
        message = serverUsage();
        return OptionsResult::Help;
    }
    for (const Argument& argument : arguments)
        if (!argument.option->setting && !readConfigFile(argument.value, options, message))
            return OptionsResult::Error;
    for (const Argument& argument : arguments)
        if (argument.option->setting && !applySetting(argument.option->setting, argument.value, options, message)) {
            message = argument.flag + ": " + message;
            return OptionsResult::Error;
        }
    // The default path is filled in only after every source has been applied, so any database
    // setting from a flag or a file wins over it.
    if (options.database.empty())
        options.database = defaultDatabasePath();
    return OptionsResult::Run;
}

std::string defaultDatabasePath()
{
    PathBuilder& paths = PathBuilder::instance();
    return paths.resolve("scores.sqlite", PathBuilder::Slot_PlayerData).c_str();
}

} // namespace JX
