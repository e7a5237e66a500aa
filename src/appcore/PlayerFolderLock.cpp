#include "appcore/PlayerFolderLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace JX {

namespace {

// The process id written in the lock file; 0 when there is none.
pid_t readProcessId(int fd)
{
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 && pid < (1L << 30) ? static_cast<pid_t>(pid) : 0;
}

// The program file of a process; empty when unknown.
TString programOf(pid_t pid)
{
    TString link;
    link.format("/proc/%ld/exe", static_cast<long>(pid));
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return TString();
    target[length] = '\0';
    return TString(target);
}

} // namespace

PlayerFolderLock::~PlayerFolderLock()
{
    release();
}

PlayerFolderLock::Result PlayerFolderLock::acquire(const char* folder)
{
    release();
    other_ = 0;
    error_ = 0;
    TString path(folder ? folder : "");
    path.append(fileName);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error_ = errno;
        return Result::Unwritable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = errno;
        other_ = readProcessId(fd);
        ::close(fd);
        return error_ == EWOULDBLOCK ? Result::HeldByOther : Result::Unwritable;
    }
    TString pid;
    pid.format("%ld\n", static_cast<long>(::getpid()));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.c_str(), pid.length(), 0) != static_cast<ssize_t>(pid.length())) {
        // A full disk lets the lock be taken but not the id written: the files cannot be saved.
        error_ = errno ? errno : ENOSPC;
        fd_ = fd;
        return Result::Unwritable;
    }
    fd_ = fd;
    return Result::Locked;
}

void PlayerFolderLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool PlayerFolderLock::askOtherToComeForward() const
{
    // Only a copy of this very program is signalled: the id in the file is the lock holder's
    // own, but a signal to anything else could end it.
    if (other_ <= 0)
        return false;
    const TString mine = programOf(::getpid());
    return !mine.empty() && mine.equals(programOf(other_)) && ::kill(other_, SIGUSR1) == 0;
}

} // namespace JX
