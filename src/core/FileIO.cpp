#include "core/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JX {

namespace {

AtomicWriteHook atomicWriteHook = nullptr;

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

void syncFolderOf(const char* path)
{
    TString folder(path);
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

bool readFileBytes(const char* path, TString& out)
{
    out.clear();
    if (!path)
        return false;
    const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return false;
    const size_t size = static_cast<size_t>(info.st_size);
    if (!out.reserve(size))
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(file.get(), out.buffer() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    out.setLength(done);
    if (done == 0)
        out.clear();
    return done > 0;
}

bool writeFileAtomic(const char* path, const void* bytes, size_t size)
{
    if (!path || !*path)
        return false;
    TString temporary;
    temporary.format("%s.tmp%ld", path, static_cast<long>(::getpid()));
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid())
        return false;
    const bool written = writeAll(file.get(), static_cast<const unsigned char*>(bytes), size) &&
                         ::fsync(file.get()) == 0 && file.close();
    if (written && atomicWriteHook)
        atomicWriteHook(temporary.c_str());
    if (!written || ::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

} // namespace JX
