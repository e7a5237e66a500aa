/*
 * Checks the server's option handling three ways: parseServerOptions on argument lists built like
 * a real argv, readServerConfig on config text given directly, and the built program's exit status
 * and message on a bad option. Each table case names the expected result and, for a Run, the
 * expected host, port, key and part of the database path. A config file supplies values that
 * command-line options override, whichever side of --config they stand on.
 */
#include "server/ServerOptions.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

// One command line and what parsing it must give; host, port, database and key are compared only
// when result is Run, and a null database means the default path must appear instead.
struct Case {
    const char* what;
    std::vector<std::string> arguments;
    JX::OptionsResult result;
    const char* host;
    int port;
    const char* database;
    const char* key;
};

TEST(ServerOptions, CommandLines)
{
    // The defaults case expects JX::SealKey::defaultQueryKey as the key when no --key is given,
    // and the equals-form case keeps that default too.
    const Case cases[] = {
        {"defaults", {}, JX::OptionsResult::Run, "127.0.0.1", 8080, nullptr, JX::SealKey::defaultQueryKey},
        {"all options", {"--listen", "0.0.0.0:9000", "--database", "/srv/s.db", "--key", "abcdefghijk"},
            JX::OptionsResult::Run, "0.0.0.0", 9000, "/srv/s.db", "abcdefghijk"},
        {"equals form and IPv6", {"--listen=[::1]:81", "--database=postgresql://u@h/db"}, JX::OptionsResult::Run, "::1", 81,
            "postgresql://u@h/db", JX::SealKey::defaultQueryKey},
        {"help", {"--help"}, JX::OptionsResult::Help, "127.0.0.1", 8080, nullptr, nullptr},
        {"unknown option", {"--port", "1"}, JX::OptionsResult::Error, nullptr, 0, nullptr, nullptr},
        {"missing value", {"--listen"}, JX::OptionsResult::Error, nullptr, 0, nullptr, nullptr},
        {"port out of range", {"--listen", "127.0.0.1:70000"}, JX::OptionsResult::Error, nullptr, 0, nullptr, nullptr},
        {"no port", {"--listen", "127.0.0.1"}, JX::OptionsResult::Error, nullptr, 0, nullptr, nullptr},
        {"blank in key", {"--key", "a b"}, JX::OptionsResult::Error, nullptr, 0, nullptr, nullptr},
        {"missing config", {"--config", "/nonexistent/tolvik.conf"}, JX::OptionsResult::Error, nullptr, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // argv[0] is the program name, as on a real command line, so the options start at index 1;
        // the pointers point into c.arguments, which lives until the loop turn ends.
        std::vector<const char*> argv = {"tolvik-server"};
        for (const std::string& a : c.arguments)
            argv.push_back(a.c_str());
        JX::ServerOptions options;
        std::string message;
        // c.what is streamed after each check so a failure names its case.
        EXPECT_EQ(JX::parseServerOptions(static_cast<int>(argv.size()), argv.data(), options, message), c.result) << c.what;
        if (c.result == JX::OptionsResult::Error) {
            EXPECT_FALSE(message.empty()) << c.what;
        }
        // Help and Error cases stop here, so their host, port and key columns are never read.
        if (c.result != JX::OptionsResult::Run)
            continue;
        EXPECT_EQ(options.host, c.host) << c.what;
        EXPECT_EQ(options.port, c.port) << c.what;
        EXPECT_EQ(options.key, c.key) << c.what;
        // The parsed database path may carry text around the expected one, so only containment is
        // checked; the default case looks for the Tolvik/dat/scores.sqlite fragment.
        const std::string database = c.database ? c.database : "Tolvik/dat/scores.sqlite";
        EXPECT_NE(options.database.find(database), std::string::npos) << c.what << ": " << options.database;
    }
}

TEST(ServerOptions, ConfigFileIsReadAndTheCommandLineWins)
{
    TempFolder folder;
    // The listen line ends in a "# front" comment and is followed by a blank line, both of which
    // must be skipped; "threads=4" shows that blanks around "=" are optional.
    writeFile(folder / "s.conf", "listen = 10.0.0.1:81   # front\n\nkey = zyxwvutsrqp\nthreads=4\nrate_limit = 2.5\n"
        "db_connections = 6\nmax_connections = 50\n");
    const std::string path = folder / "s.conf";
    // --listen stands before --config and --db-connections after it; both must still beat the
    // file, so precedence does not depend on order.
    const char* argv[] = {"tolvik-server", "--listen", "127.0.0.1:82", "--config", path.c_str(), "--db-connections", "3"};
    JX::ServerOptions options;
    std::string message;
    ASSERT_EQ(JX::parseServerOptions(7, argv, options, message), JX::OptionsResult::Run) << message;
    // 3 from the command line wins over the file's 6, while max_connections 50 comes from the file
    // alone.
    EXPECT_EQ(options.databaseConnections, 3);
    EXPECT_EQ(options.maxConnections, 50);
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_EQ(options.port, 82);
    EXPECT_EQ(options.key, "zyxwvutsrqp");
    EXPECT_EQ(options.threads, 4);
    EXPECT_DOUBLE_EQ(options.rateLimit, 2.5);

    // The file has no boards line, so the four default boards stay.
    EXPECT_EQ(options.protocol.boards.size(), 4u) << "the game's boards by default";

    JX::ServerOptions limits;
    // The blanks in "CASH , DORUREVARAR" must be trimmed, giving exactly two names.
    ASSERT_TRUE(JX::readServerConfig("boards = CASH , DORUREVARAR\nsignups_per_network = 2\nsignups_per_minute = 30\n"
        "ipv4_prefix = 16\nipv6_prefix = 48\nconnections_per_network = 12\n", limits, message)) << message;
    EXPECT_EQ(limits.protocol.boards, (std::vector<std::string>{"CASH", "DORUREVARAR"}));
    EXPECT_DOUBLE_EQ(limits.protocol.signUps.perNetwork, 2.0);
    // signups_per_minute lands in signUps.total, not in a field of its own name.
    EXPECT_DOUBLE_EQ(limits.protocol.signUps.total, 30.0);
    EXPECT_EQ(limits.protocol.signUps.prefix.ipv4, 16);
    EXPECT_EQ(limits.protocol.signUps.prefix.ipv6, 48);
    EXPECT_EQ(limits.connectionsPerNetwork, 12);

    for (const char* bad : {"colour = red\n", "threads = many\n", "listen\n", "db_connections = 0\n", "boards = a,,b\n",
             "boards = bad name\n", "ipv4_prefix = 33\n", "signups_per_minute = 0\n",
             "connections_per_network = 0\n"}) {
        // A fresh options object each time, so one bad line cannot leave values for the next.
        JX::ServerOptions ignored;
        EXPECT_FALSE(JX::readServerConfig(bad, ignored, message)) << bad;
        EXPECT_NE(message.find("line 1"), std::string::npos) << message;
    }
}

TEST(ServerOptions, ProgramExitsWithTwoAndAMessageOnABadOption)
{
    // The built program is run through the shell with stderr folded into the pipe, so the usage
    // text can be read.
    const std::string command = std::string(TOLVIK_SERVER_PROGRAM) + " --listen nowhere 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096] = "";
    // One read of at most 4095 bytes leaves room for the terminating zero at buffer[read].
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    buffer[read] = '\0';
    const int status = pclose(pipe);
    // A bad option must end the program with exit status 2, along with the value in the error and
    // the usage line.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(std::string(buffer).find("bad value 'nowhere' for listen"), std::string::npos) << buffer;
    EXPECT_NE(std::string(buffer).find("usage: tolvik-server"), std::string::npos);
}

} // namespace
