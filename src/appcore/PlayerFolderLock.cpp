#include "appcore/PlayerFolderLock.h"

#include "core/ByteCursor.h"

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JX {

namespace {

// The process id written in the lock file; 0 when there is none.
pid_t readProcessId(int fd)
{
    char text[32];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    return got > 0 ? PlayerFolderLock::parseProcessId(text, static_cast<size_t>(got)) : 0;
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

pid_t PlayerFolderLock::parseProcessId(const void* bytes, size_t size)
{
    ByteCursor cursor(bytes, size);
    pid_t pid = 0;
    size_t digits = 0;
    uint8_t c = 0;
    while (cursor.readU8(c) && c >= '0' && c <= '9') {
        pid = pid * 10 + (c - '0');
        if (pid >= maxProcessId)
            return 0;
        ++digits;
    }
    // The digits end the file or their line.
    const bool ended = cursor.failed() || c == '\n';
    return digits > 0 && ended ? pid : 0;
}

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
        // Only a lock file that exists can be held by another copy; one that cannot even be
        // made means nothing can be saved here, by this copy or any other.
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 ? Result::Refused : Result::Unwritable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = errno;
        other_ = readProcessId(fd);
        ::close(fd);
        return error_ == EWOULDBLOCK ? Result::HeldByOther : Result::Refused;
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
