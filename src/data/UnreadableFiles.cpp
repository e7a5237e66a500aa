#include "data/UnreadableFiles.h"

#include "data/FileData.h"
#include "data/PathBuilder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace JX {

namespace {

// How many damaged copies of one file are kept ("NAME.unreadable", "NAME.unreadable.2", ...).
constexpr int keptCopies = 9;

TString keptName(const char* name, int copy)
{
    TString kept(name);
    kept.append(UnreadableFiles::suffix);
    if (copy > 1)
        kept.appendFormat(".%d", copy);
    return kept;
}

// Renames the file to the first free kept name; the name used, or empty when it could not move.
TString moveAside(const char* name)
{
    PathBuilder& paths = PathBuilder::instance();
    const TString from = paths.resolve(name, PathBuilder::Slot_PlayerData);
    for (int copy = 1; copy <= keptCopies; ++copy) {
        const TString kept = keptName(name, copy);
        const TString to = paths.resolve(kept.c_str(), PathBuilder::Slot_PlayerData);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return kept;
        if (errno != EEXIST)
            break;
    }
    return TString();
}

} // namespace

UnreadableFiles& UnreadableFiles::instance()
{
    static UnreadableFiles files;
    return files;
}

FileLoad UnreadableFiles::setAside(const char* name)
{
    Entry entry {TString(name), moveAside(name)};
    std::fprintf(stderr, "tolvik: %s could not be read; %s%s\n", name,
        entry.keptAs.empty() ? "it could not be moved aside either" : "the damaged file was kept as ",
        entry.keptAs.c_str());
    entries_.push_back(std::move(entry));
    return FileLoad::Unreadable;
}

FileLoad UnreadableFiles::settle(const char* name, FileLoad read, bool checked)
{
    if (read == FileLoad::Unreadable || (read == FileLoad::Loaded && !checked))
        return setAside(name);
    return read;
}

FileLoad readPlayerFile(const char* name, TString& out, size_t maxBytes)
{
    out.clear();
    const TString path = PathBuilder::instance().resolve(name, PathBuilder::Slot_PlayerData);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileLoad::Missing : FileLoad::Unreadable;
    if (!S_ISREG(status.st_mode) || static_cast<unsigned long long>(status.st_size) > maxBytes)
        return FileLoad::Unreadable;
    if (!readWholeFile(name, PathBuilder::Slot_PlayerData, out, maxBytes == static_cast<size_t>(-1) ? maxBytes : maxBytes + 1)
        || out.length() > maxBytes) {
        out.clear();
        return FileLoad::Unreadable;
    }
    return FileLoad::Loaded;
}

} // namespace JX
