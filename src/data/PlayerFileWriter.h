// PlayerFileWriter: writes the player's files on a thread of its own, so that no frame waits
// for the disk (a durable write takes tens of milliseconds, most of them the flush). The
// game's thread hands over each file's bytes; the thread writes them atomically and durably
// (writeFileAtomic), one at a time in the order handed over, so the files on disk always
// follow the order the game saved them in. Until the thread is started (tools, tests) a file
// is written at once. A failure stands until that file is written again. One instance; every
// member is called from the game's thread.
#pragma once

#include "core/TString.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace JX {

class PlayerFileWriter {
public:
    // What became of the writes finished since the last look.
    enum class Outcome { None, Saved, Failing };

    static PlayerFileWriter& instance();

    PlayerFileWriter() = default;
    ~PlayerFileWriter();
    PlayerFileWriter(const PlayerFileWriter&) = delete;
    PlayerFileWriter& operator=(const PlayerFileWriter&) = delete;

    // Starts the thread: later writes are handed over to it.
    void start();
    // Waits until every file handed over is on disk, then ends the thread; later writes are
    // made at once.
    void finish();
    // Waits until every file handed over is on disk.
    void flush();

    // Replaces the file at path with the bytes: at once without the thread (false when that
    // failed, errno telling why), else handed over (true).
    bool write(const TString& path, const void* bytes, size_t size);

    // Failing when some file's last write failed (error: the errno of the latest failure),
    // Saved when none did, None when no write finished since the last look.
    Outcome takeOutcome(int& error);

private:
    struct Job {
        TString path;
        TString bytes;
    };

    void run();
    // Notes a finished write; called with the mutex held.
    void note(const TString& path, bool written, int error);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::thread thread_;
    bool running_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<TString> failing_;
    bool finished_ = false;
    int lastError_ = 0;
};

} // namespace JX
