// A save killed half-way, as when the player's machine kills the game while it writes: a child
// process writes the bytes with writeFileAtomic and is killed once its temporary file is
// complete, before the rename. Test support, header only.
#pragma once

#include "core/FileIO.h"

#include <csignal>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The killed writer's process id (its temporary file is PATH.tmpPID), or -1 when it was not
// killed inside the write.
inline pid_t killSaveHalfway(const std::string& path, const char* bytes)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        JX::setAtomicWriteHook([](const char*) { ::kill(::getpid(), SIGKILL); });
        JX::writeFileAtomic(path.c_str(), bytes, std::strlen(bytes));
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? child : -1;
}

} // namespace test_support
