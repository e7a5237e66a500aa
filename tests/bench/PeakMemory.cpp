#include "PeakMemory.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench_memory {

namespace {

constexpr const char* caseOption = "--peak-memory-of";
// The child writes its peak there: the parent's end of a pipe.
constexpr int peakOutput = 3;

// The peak resident size of this process's own memory, in kilobytes (-1: unknown). The kernel's
// resource usage is no use for a spawned child: it counts the parent's peak too, whose memory
// the child shared until it started this program.
long ownPeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kilobytes = -1;
            status >> kilobytes;
            return kilobytes;
        }
    return -1;
}

std::map<std::string, Case>& cases()
{
    static std::map<std::string, Case> all;
    return all;
}

} // namespace

bool addCase(const char* name, Case run)
{
    return cases().emplace(name, run).second;
}

int runRequestedCase(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != caseOption)
        return -1;
    const auto found = cases().find(argv[2]);
    if (found == cases().end() || !found->second())
        return 1;
    const std::string peak = std::to_string(ownPeakKilobytes());
    return write(peakOutput, peak.data(), peak.size()) == ssize_t(peak.size()) ? 0 : 1;
}

double peakMegabytes(const char* name)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    char program[] = "/proc/self/exe";
    std::string option = caseOption;
    std::string caseName = name;
    char* arguments[] = {program, option.data(), caseName.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], peakOutput);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string peak;
    char bytes[32];
    for (ssize_t got; spawned && (got = read(pipeEnds[0], bytes, sizeof bytes)) > 0;)
        peak.append(bytes, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    const long kilobytes = std::strtol(peak.c_str(), nullptr, 10);
    return kilobytes > 0 ? double(kilobytes) / 1024.0 : -1.0;
}

void measurePeak(benchmark::State& state, const char* name, const char* failure)
{
    double megabytes = -1.0;
    for (auto _ : state)
        megabytes = peakMegabytes(name);
    if (megabytes < 0.0)
        state.SkipWithError(failure);
    state.counters["peak MB"] = megabytes;
}

} // namespace bench_memory
