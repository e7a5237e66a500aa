// PlayerFolderLock: keeps a second copy of the game away from the player's files. The first
// copy holds an advisory lock on "tolvik.lock" in the player-data folder (released by the
// system when the process ends, however it ends) with its process id written inside, so a
// second copy can tell who holds it and ask that copy to come forward. Owned by the window;
// user-interface thread only.
#pragma once

#include "core/TString.h"

#include <cstddef>
#include <sys/types.h>

namespace JX {

class PlayerFolderLock {
public:
    static constexpr const char* fileName = "tolvik.lock";
    // Process ids are below this on Linux; a larger number in the file is not one.
    static constexpr pid_t maxProcessId = 1 << 22;

    enum class Result {
        Locked,       // this process holds the folder
        HeldByOther,  // another running copy holds it (otherProcess() tells which)
        Unwritable,   // the folder cannot be written (errorNumber() tells why): nothing could be saved
        // The lock file is there but cannot be taken (errorNumber() tells why: another user's
        // file, a folder, ...): another copy may be using the folder unseen.
        Refused,
    };

    PlayerFolderLock() = default;
    PlayerFolderLock(const PlayerFolderLock&) = delete;
    PlayerFolderLock& operator=(const PlayerFolderLock&) = delete;
    // Releases the lock.
    ~PlayerFolderLock();

    // Takes the lock in the folder (ending in '/').
    Result acquire(const char* folder);
    void release();

    // The process id in a lock file's bytes: decimal digits ending the file or followed by a
    // line break; 0 for anything else (the file is outside input: any process may write it).
    static pid_t parseProcessId(const void* bytes, size_t size);

    pid_t otherProcess() const { return other_; }
    int errorNumber() const { return error_; }
    // Asks the other copy (when it is this very program) to bring its window forward with
    // SIGUSR1; false when it could not be asked.
    bool askOtherToComeForward() const;

private:
    int fd_ = -1;
    pid_t other_ = 0;
    int error_ = 0;
};

} // namespace JX
