// A preloaded library that makes the atomic writer's temporary file of one player's file fail
// as on a full disk: opening "NAME.tmp..." gives ENOSPC for the NAME in TOLVIK_FAIL_SAVE.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

bool failing(const char* path)
{
    const char* name = std::getenv("TOLVIK_FAIL_SAVE");
    if (!name || !*name || !path)
        return false;
    const char* at = std::strstr(path, name);
    return at && std::strncmp(at + std::strlen(name), ".tmp", 4) == 0;
}

template <typename Open> int forward(const char* symbol, const char* path, int flags, va_list args)
{
    const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    if (failing(path)) {
        errno = ENOSPC;
        return -1;
    }
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, symbol));
    return next(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = forward<int (*)(const char*, int, ...)>("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = forward<int (*)(const char*, int, ...)>("open64", path, flags, args);
    va_end(args);
    return fd;
}
