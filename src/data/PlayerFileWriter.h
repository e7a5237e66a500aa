// PlayerFileWriter: writes the player's files on a thread of its own, so that no frame waits
// for the disk (a durable write takes tens of milliseconds, most of them the flush). The
// game's thread hands over each file's bytes, or what the thread makes them from (a snapshot
// it seals or encodes there); the thread writes them atomically and durably
// (writeFileAtomic), one at a time in the order handed over, so the files on disk always
// follow the order the game saved them in. A save (one file, or the files of a Batch) that
// waits behind a stalled disk is replaced by a newer save of the same files, so the queue
// does not grow by a save a hand. Until the thread is started (tools, tests) a file is
// written at once. A failure stands until that file is written again. One instance; every
// member is called from the game's thread.
#pragma once

#include "core/TString.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace JX {

class PlayerFileWriter {
public:
    // What became of the writes finished since the last look.
    enum class Outcome { None, Saved, Failing };

    // Makes a file's bytes on the writer's thread, once; false when they could not be made
    // (errno telling why). It may only read what it holds: the game goes on meanwhile.
    using Producer = std::function<bool(TString& bytes)>;

    // While one lives, the writes of the game's thread gather into one save, handed over
    // when the outermost ends: its files are written in their order, and a newer save of
    // the same files replaces it while it waits.
    class Batch {
    public:
        explicit Batch(PlayerFileWriter& writer = PlayerFileWriter::instance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PlayerFileWriter& writer_;
    };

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
    // As above, with the bytes made by produce: on the thread, or at once without it.
    bool write(const TString& path, Producer produce);
    // The saves handed over that the thread has not started.
    size_t waiting();

    // Failing when some file's last write failed (error: the errno of the latest failure),
    // Saved when none did, None when no write finished since the last look.
    Outcome takeOutcome(int& error);

private:
    struct File {
        TString path;
        Producer produce;
    };
    // Files written in their order.
    using Save = std::vector<File>;

    // Queues the save, or folds it into the waiting save at the queue's end.
    void handOver(Save save);
    // Folds the newer save into the one waiting when either writes every file of the
    // other, in the same order: the files of both, each with its newest bytes. False (both
    // unchanged) otherwise.
    static bool fold(Save& waiting, Save& newer);
    static bool writeFile(const File& file, int& error);
    void run();
    // Notes a finished write; called with the mutex held.
    void note(const TString& path, bool written, int error);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Save> queue_;
    // The files of the Batch alive on the game's thread, and how many are nested.
    Save gathered_;
    int batches_ = 0;
    std::thread thread_;
    bool running_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<TString> failing_;
    bool finished_ = false;
    int lastError_ = 0;
};

} // namespace JX
