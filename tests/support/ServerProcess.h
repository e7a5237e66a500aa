// The real tolvik-server started by a test: its own process on 127.0.0.1 with
// a free port, stopped with SIGTERM when the object goes. Also the packages a
// test sends, built as the game builds them.
#pragma once

#include "data/Base64.h"
#include "data/SealKey.h"
#include "data/SealedText.h"

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class ServerProcess {
public:
    // Starts the program with the arguments after "--listen 127.0.0.1:0" and
    // waits for its first line, which names the port. A fileSizeLimit (bytes)
    // caps the files it writes, as "ulimit -f" does. Its log (stderr) goes to
    // logFile when one is named; a wrapper command runs the program.
    explicit ServerProcess(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = RLIM_INFINITY,
        const std::string& logFile = {}, const std::vector<std::string>& wrapper = {})
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            rlimit limit{};
            if (fileSizeLimit != RLIM_INFINITY && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
                limit.rlim_cur = fileSizeLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            if (!logFile.empty()) {
                const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                dup2(log, STDERR_FILENO);
                close(log);
            }
            std::vector<std::string> all = wrapper;
            all.insert(all.end(), {TOLVIK_SERVER_PROGRAM, "--listen", "127.0.0.1:0"});
            all.insert(all.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
        char line[512];
        if (output_ && std::fgets(line, sizeof line, output_)) {
            firstLine_ = line;
            const size_t colon = firstLine_.find("127.0.0.1:");
            if (colon != std::string::npos)
                port_ = std::atoi(firstLine_.c_str() + colon + 10);
        }
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::string& firstLine() const { return firstLine_; }

    // Stops the server; its exit status (-1 when it did not run).
    int stop()
    {
        if (pid_ <= 0)
            return status_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (output_)
            std::fclose(output_);
        output_ = nullptr;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    std::string firstLine_;
    int port_ = 0;
    int status_ = -1;
};

// A command as the game sends it: "&os=…&salt=…" appended, sealed without
// compression under the query key, Base64 in the URL form.
inline std::string packageOf(const std::string& command, unsigned salt, const char* key = JX::SealKey::defaultQueryKey)
{
    JX::TString text;
    text.format("%s&os=Linux&salt=%u", command.c_str(), salt);
    JX::seal(text, false, JX::TString(key));
    const JX::TString encoded = JX::base64UrlEncode(text.data(), text.length());
    return std::string(encoded.data(), encoded.length());
}

inline std::string queryTarget(const std::string& package)
{
    return "/ostrelscores.php?package=" + package;
}

// The metrics port a server started with "--metrics-listen 127.0.0.1:0" names in its start line
// (its log), or -1 when the log names none.
inline int metricsPortInLog(const std::string& log)
{
    std::smatch address;
    if (!std::regex_search(log, address, std::regex("metrics_listen=127\\.0\\.0\\.1:([0-9]+)")))
        return -1;
    return std::stoi(address[1]);
}
