/*
 * Starts the tool with posix_spawn, its stdout and stderr on two pipes, reads both pipes with
 * drain until each reaches its end, and then waits for the exit status. The environment handed to
 * the child comes from environment(): it can drop the display variables, and it always switches
 * sanitizer leak checks off. runTool leaves exitCode at -1 when a pipe cannot be made, the spawn
 * fails, or the child does not exit normally. outputPath and readPicture let the tests write into
 * the test output folder and decode what the tool wrote there.
 */
#include "ToolRun.h"

#include "data/FileData.h"
#include "render/ImageDecoder.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The environment of this process, less the display variables when asked.
// Leak checks are off in a sanitizer build: the window system and the software
// renderer keep allocations to the end of the process (see XvfbEnvironment.cpp).
std::vector<char*> environment(bool withDisplay)
{
    // Static storage keeps this string valid after the function returns. The vector holds pointers
    // into environ and into this array; it copies no strings.
    static char noLeakChecks[] = "LSAN_OPTIONS=detect_leaks=0";
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        const bool display = std::strncmp(*variable, "DISPLAY=", 8) == 0
            || std::strncmp(*variable, "WAYLAND_DISPLAY=", 16) == 0;
        const bool leakOptions = std::strncmp(*variable, "LSAN_OPTIONS=", 13) == 0;
        // Any LSAN_OPTIONS already set is dropped, so the one appended below is the only one the
        // child sees.
        if ((withDisplay || !display) && !leakOptions)
            variables.push_back(*variable);
    }
    variables.push_back(noLeakChecks);
    // posix_spawn needs the list to end with a null pointer.
    variables.push_back(nullptr);
    return variables;
}

// Reads both pipes to their ends, whichever the program writes first.
void drain(int outFd, int errFd, ToolRun& run)
{
    // poll waits without a time-out on both read ends. A read of 0 (end of file) or -1 marks that
    // slot with fd -1, which poll then ignores. Reading whichever pipe is ready keeps the child
    // from blocking on one full pipe while the other is being read.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->append(buffer, size_t(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ToolRun runTool(const char* command, const std::vector<std::string>& arguments, bool withDisplay,
    const char* stdoutPath)
{
    ToolRun run;
    // argv[0] is the tool's path and argv[1] the command name. The pointers refer to the caller's
    // strings, which outlive the spawn.
    std::vector<char*> argv {const_cast<char*>(TOLVIK_TOOL), const_cast<char*>(command)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0)
        return run;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With a file for stdout, the child never gets the write end of the stdout pipe. Once the
    // parent closes its own copy, drain sees end of file at once, and run.out stays empty.
    if (stdoutPath)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child closes both read ends, so it keeps only the write ends it was handed.
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> env = environment(withDisplay);
    pid_t child = -1;
    const bool started = posix_spawn(&child, TOLVIK_TOOL, &actions, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write ends before draining; otherwise its own open copies would keep
    // read from ever reporting end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    if (started) {
        drain(outPipe[0], errPipe[0], run);
        int status = 0;
        // exitCode is set only on a normal exit, so a child killed by a signal leaves it at -1.
        if (waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return run;
}

std::string outputPath(const std::string& name)
{
    // create_directories succeeds when the folder already exists, so every call can make sure of
    // it.
    std::filesystem::create_directories(TOLVIK_TEST_OUTPUT);
    return std::string(TOLVIK_TEST_OUTPUT) + "/" + name;
}

bool readPicture(const std::string& path, JX::Image& picture)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory. A missing or empty file gives no bytes, and false is
    // returned without calling the decoder.
    const std::vector<uint8_t> bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return !bytes.empty() && JX::decodeImage(JX::FileType_Png, bytes.data(), bytes.size(), picture);
}
