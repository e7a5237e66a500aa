// UnreadableFiles: the player's files this run could not read. A load reads its file through
// readPlayerFile, which says whether it was missing, loaded or unreadable; a file found
// unreadable (on reading, or when its contents fail their checks) is moved aside once as
// "NAME.unreadable", never over one kept earlier, before anything new is written, and listed
// here so the player can be told. Nothing is repaired. Process-wide; user-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstddef>
#include <vector>

namespace JX {

enum class FileLoad { Missing, Loaded, Unreadable };

class UnreadableFiles {
public:
    static constexpr const char* suffix = ".unreadable";

    struct Entry {
        TString name;
        // The file name it was kept under in the player's folder; empty when it could not be moved.
        TString keptAs;
    };

    static UnreadableFiles& instance();

    // Moves the player's file aside and lists it; answers FileLoad::Unreadable.
    FileLoad setAside(const char* name);
    // What a load's reading and checking came to: an unreadable file, or one read but failing
    // its checks (checked false), is set aside.
    FileLoad settle(const char* name, FileLoad read, bool checked);

    const std::vector<Entry>& entries() const { return entries_; }
    // Forgets the list (tests).
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

// Reads a player's file whole: Missing when there is none; Unreadable when it is empty, cannot
// be read or holds more than maxBytes (then it is not read at all); else Loaded, the bytes in
// out followed by two zero bytes. Does not set anything aside.
FileLoad readPlayerFile(const char* name, TString& out, size_t maxBytes = static_cast<size_t>(-1));

} // namespace JX
