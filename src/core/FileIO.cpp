/*
 * Saves go to a temporary file named after the resolved target, the ".tmp" marker and the process
 * id, so it shares the target's folder and the rename stays within one filesystem. The bytes are
 * written, flushed and closed before the rename, and the folder is flushed after it.
 * removeStaleTemporaries parses that same name back into a process id, so the marker and the
 * format string must change together.
 */
#include "core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JX {

namespace {

AtomicWriteHook atomicWriteHook = nullptr;

// The temporary name of a write: the target's name, this marker and the writer's process id.
constexpr char temporaryMarker[] = ".tmp";
// Seven digits keep the parsed id well inside a long.
constexpr size_t maxProcessIdDigits = 7;

// The writer's process id of a temporary name ("NAME.tmpPID"); 0 for any other name.
pid_t temporaryWriter(const char* name)
{
    const char* marker = std::strstr(name, temporaryMarker);
    // A name that begins with the marker has no target part and counts as no temporary.
    if (!marker || marker == name)
        return 0;
    // The last marker: a target name may hold the marker too.
    for (const char* next = marker; next; next = std::strstr(next + 1, temporaryMarker))
        marker = next;
    const char* digits = marker + sizeof(temporaryMarker) - 1;
    const size_t count = std::strlen(digits);
    // The writer's format never prints a leading zero, so a name such as "a.tmp012" is left alone,
    // while "save.tmp4321" gives 4321.
    if (count == 0 || count > maxProcessIdDigits || digits[0] == '0')
        return 0;
    long pid = 0;
    for (size_t i = 0; i < count; ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return 0;
        pid = pid * 10 + (digits[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

bool processGone(pid_t pid)
{
    // Signal 0 only tests whether the process exists; ESRCH means it is gone. Any other failure,
    // such as EPERM, counts as alive, and this process's own id never counts as gone.
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Closes a descriptor when the scope ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        // fd_ is cleared first so the destructor does not close the descriptor a second time, even
        // when close fails.
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Follows symbolic links to the path a write must replace; false (errno set) when the chain is
// too long or ends at something that exists and is not a regular file.
bool resolveTarget(const char* path, TString& target)
{
    // Bounds the chain so that a cycle of links ends with ELOOP instead of looping forever.
    constexpr int maxLinks = 40;
    target = path;
    for (int links = 0; links <= maxLinks; ++links) {
        struct stat info {};
        // A missing final target is no error, because the write creates it.
        if (::lstat(target.c_str(), &info) != 0)
            return errno == ENOENT;
        if (S_ISREG(info.st_mode))
            return true;
        if (!S_ISLNK(info.st_mode)) {
            errno = EEXIST;
            return false;
        }
        char link[4096];
        const ssize_t length = ::readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0)
            return false;
        link[length] = '\0';
        // A relative link is relative to the folder that holds it.
        if (link[0] != '/' && target.cutAtLast('/'))
            target.append('/').append(link);
        else
            target = link;
    }
    errno = ELOOP;
    return false;
}

void syncFolderOf(const char* path)
{
    TString folder(path);
    // With no '/' the file is in the working folder; "/save" leaves an empty part, which is the
    // root.
    if (!folder.cutAtLast('/'))
        folder = ".";
    else if (folder.empty())
        folder = "/";
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

} // namespace

void setAtomicWriteHook(AtomicWriteHook hook)
{
    atomicWriteHook = hook;
}

bool readFileBytes(const char* path, TString& out, size_t maxBytes)
{
    out.clear();
    if (!path)
        return false;
    const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // Only non-empty regular files are read; a device or pipe is refused before any read.
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return false;
    const size_t size = std::min(static_cast<size_t>(info.st_size), maxBytes);
    if (size == 0 || !out.reserve(size))
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(file.get(), out.buffer() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        // A short read stops the loop and keeps what was read, so a file that shrank gives its
        // shorter content.
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    out.setLength(done);
    if (done == 0)
        out.clear();
    return done > 0;
}

bool writeFileAtomic(const char* requested, const void* bytes, size_t size)
{
    TString target;
    if (!requested || !*requested) {
        errno = ENOENT;
        return false;
    }
    if (!resolveTarget(requested, target))
        return false;
    const char* path = target.c_str();
    TString temporary;
    temporary.format("%s%s%ld", path, temporaryMarker, static_cast<long>(::getpid()));
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid())
        return false;
    // A failing close also fails the save, before the rename can replace the old file.
    const bool written = writeAll(file.get(), static_cast<const unsigned char*>(bytes), size) &&
                         ::fsync(file.get()) == 0 && file.close();
    if (written && atomicWriteHook)
        atomicWriteHook(temporary.c_str());
    if (!written || ::rename(temporary.c_str(), path) != 0) {
        // errno is saved because unlink may overwrite it, so the caller sees the cause of the
        // failed write or rename.
        const int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
        return false;
    }
    syncFolderOf(path);
    return true;
}

unsigned removeStaleTemporaries(const char* folder)
{
    DIR* dir = folder ? ::opendir(folder) : nullptr;
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    unsigned removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = temporaryWriter(entry->d_name);
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link named like a temporary get skipped instead of having
        // its target examined.
        if (writer == 0 || ::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (processGone(writer) && ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace JX
