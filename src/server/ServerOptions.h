// ServerOptions: how the score server is run (address, database, query key,
// limits), read from the command line and an optional config file of
// "key = value" lines. Built once by the program before the server starts.
#pragma once

#include "data/SealKey.h"
#include "server/RequestHandler.h"
#include "server/ScoreStore.h"
#include "server/TrustedProxies.h"

#include <string>

namespace JX {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    // A plain path is an SQLite file; "postgresql://…" or "postgres://…" a PostgreSQL database.
    std::string database;
    std::string key = SealKey::defaultQueryKey;
    int threads = 64;
    // Database connections open at once (each server process; see the sizing note).
    int databaseConnections = defaultDatabaseConnections;
    // Requests per second each address may make, with a burst of that many times burstSeconds.
    double rateLimit = 20.0;
    double burstSeconds = 5.0;
    // Seconds a connection may stay idle (also between kept-alive requests).
    int ioTimeoutSeconds = 2;
    // Seconds a client has to send a whole request, counted from the
    // connection's opening or the previous reply (slow senders are cut off).
    int requestTimeoutSeconds = 5;
    // Connections one address, and one network (ipv4_prefix, ipv6_prefix), may
    // hold open at once; more are answered 503.
    int connectionsPerAddress = 8;
    int connectionsPerNetwork = 64;
    // Connections the server holds open at once; a new one beyond sheds the one
    // that has sent the least for longest. 0: sized at start from the
    // open-file and memory limits (ConnectionBudget).
    int maxConnections = 0;
    // Reverse proxies whose X-Forwarded-For names the client (for the limits per address).
    TrustedProxies trustedProxies;
    // The boards served, the registrations taken per minute and the size of a network.
    ProtocolLimits protocol;
    // Where the Prometheus metrics are served at /metrics; off while the host is empty.
    std::string metricsHost;
    int metricsPort = 0;
    // A line on stderr for every request, not only for the notable ones.
    bool accessLog = false;
    // Requests that take longer than this many milliseconds are logged.
    int slowRequestMs = 1000;
};

enum class OptionsResult { Run, Help, Error };

// Reads the command line (argv[0] is the program). A config file is read where
// --config names it; options on the command line win over the file. message
// receives the error text or the help text.
OptionsResult parseServerOptions(int argc, const char* const* argv, ServerOptions& options, std::string& message);

// Reads "key = value" lines ('#' starts a comment) into options; false with a
// message naming the line for an unknown key or a bad value.
bool readServerConfig(const std::string& text, ServerOptions& options, std::string& message);

// The SQLite file used when no database is given: in the player-data folder.
std::string defaultDatabasePath();

const char* serverUsage();

} // namespace JX
