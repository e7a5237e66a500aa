// A throwaway PostgreSQL cluster for the store tests: initdb in a temporary
// folder, the server listening only on a Unix socket inside it, stopped and
// removed when the object goes. As root it runs as the user "nobody", since
// PostgreSQL refuses to run as root.
#pragma once

#include "support/TempFolder.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class PostgresCluster {
public:
    PostgresCluster()
    {
        const std::string bin = findBinFolder();
        if (bin.empty() || folder_.path().empty()) {
            problem_ = "PostgreSQL's server programs were not found under /usr/lib/postgresql (Debian package postgresql)";
            return;
        }
        const std::string data = folder_ / "data";
        const bool root = geteuid() == 0;
        if (root && std::system(("chown nobody " + folder_.path()).c_str()) != 0) {
            problem_ = "cannot hand the cluster folder to the user nobody";
            return;
        }
        asUser_ = root ? "runuser -u nobody -- " : "";
        const std::string socketFolder = folder_.path();
        if (!run(bin + "initdb -D " + data + " -A trust -U tolvik --no-sync -E UTF8")) {
            problem_ = "initdb failed";
            return;
        }
        const std::string options = "-c listen_addresses='' -c unix_socket_directories=" + socketFolder
            + " -c fsync=off -p 5432";
        if (!run(bin + "pg_ctl -D " + data + " -w -t 60 -l " + (folder_ / "log") + " -o \"" + options + "\" start")) {
            problem_ = "the PostgreSQL server did not start (see " + (folder_ / "log") + ")";
            return;
        }
        stop_ = bin + "pg_ctl -D " + data + " -m immediate stop";
        restart_ = bin + "pg_ctl -D " + data + " -w -t 60 -m fast restart";
        socketFolder_ = socketFolder;
    }
    ~PostgresCluster()
    {
        if (!stop_.empty())
            run(stop_);
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool running() const { return problem_.empty(); }
    // Restarts the server, which ends every open connection; false when it did not come back.
    bool restart() const { return run(restart_); }
    const std::string& problem() const { return problem_; }

    // Creates an empty database; its connection URI.
    std::string createDatabase(const std::string& name) const
    {
        PGconn* admin = PQconnectdb(uri("postgres").c_str());
        PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
        PQclear(result);
        PQfinish(admin);
        return uri(name);
    }

private:
    static std::string findBinFolder()
    {
        std::error_code error;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
            if (std::filesystem::exists(version.path() / "bin" / "initdb"))
                return (version.path() / "bin").string() + "/";
        return {};
    }
    std::string uri(const std::string& database) const
    {
        return "postgresql:///" + database + "?host=" + socketFolder_ + "&port=5432&user=tolvik";
    }
    bool run(const std::string& command) const
    {
        return std::system((asUser_ + command + " >/dev/null 2>&1").c_str()) == 0;
    }

    TempFolder folder_;
    std::string asUser_;
    std::string socketFolder_;
    std::string stop_;
    std::string restart_;
    std::string problem_;
};

// The cluster of a test program, started at its first use.
inline const PostgresCluster& testCluster()
{
    static const PostgresCluster instance;
    return instance;
}
