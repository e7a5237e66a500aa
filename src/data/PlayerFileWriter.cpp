/*
 * Queues the player's file writes for one worker thread, or writes them at once while no thread
 * runs. The game's thread wraps each file as a path and a producer and groups files into a save:
 * one file, or every file gathered while a Batch lives. It hands the save over, and handOver folds
 * it into the save waiting at the queue's end when one covers the other. run pops saves in order
 * and writes their files one by one with the mutex released, recording each result through note
 * for takeOutcome to report.
 */
#include "data/PlayerFileWriter.h"

#include "core/FileIO.h"

#include <algorithm>
#include <cerrno>

namespace JX {

PlayerFileWriter& PlayerFileWriter::instance()
{
    static PlayerFileWriter writer;
    return writer;
}

PlayerFileWriter::~PlayerFileWriter()
{
    finish();
}

void PlayerFileWriter::start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A second start keeps the running thread; assigning to a joinable std::thread would terminate
    // the process.
    if (running_)
        return;
    stopping_ = false;
    thread_ = std::thread(&PlayerFileWriter::run, this);
    running_ = true;
}

void PlayerFileWriter::finish()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!running_)
            return;
        stopping_ = true;
    }
    // run drains whatever is still queued before it returns, so join waits for every file handed
    // over.
    wake_.notify_one();
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
}

void PlayerFileWriter::flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ covers the save run has already popped: the queue is empty while that save's files are
    // still being written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool PlayerFileWriter::write(const TString& path, const void* bytes, size_t size)
{
    TString copy;
    if (copy.assign(static_cast<const char*>(bytes), size).length() != size) {
        errno = ENOMEM;
        return false;
    }
    return write(path, [copy = std::move(copy)](TString& out) {
        out = copy;
        return out.length() == copy.length();
    });
}

bool PlayerFileWriter::write(const TString& path, Producer produce)
{
    File file {path, std::move(produce)};
    std::unique_lock<std::mutex> lock(mutex_);
    // Without the thread, the write happens here on the caller's thread, outside the lock, and its
    // result is recorded the same way as one from run.
    if (!running_) {
        lock.unlock();
        int error = 0;
        const bool written = writeFile(file, error);
        lock.lock();
        note(path, written, error);
        errno = error;
        return written;
    }
    lock.unlock();
    if (batches_ > 0)
        gathered_.push_back(std::move(file));
    else
        handOver(Save {std::move(file)});
    return true;
}

PlayerFileWriter::Batch::Batch(PlayerFileWriter& writer)
    : writer_(writer)
{
    ++writer_.batches_;
}

PlayerFileWriter::Batch::~Batch()
{
    // Only the outermost Batch hands over, and only if it gathered a file. Swapping into a local
    // leaves gathered_ empty for the next Batch.
    if (--writer_.batches_ > 0 || writer_.gathered_.empty())
        return;
    Save save;
    save.swap(writer_.gathered_);
    writer_.handOver(std::move(save));
}

void PlayerFileWriter::handOver(Save save)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // queue_.back() is always a save run has not started, because run removes a save before
        // writing it, so folding never touches a write in progress.
        if (queue_.empty() || !fold(queue_.back(), save))
            queue_.push_back(std::move(save));
    }
    wake_.notify_one();
}

namespace {

constexpr size_t absent = static_cast<size_t>(-1);

template <typename Files> size_t indexOf(const Files& files, const TString& path)
{
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].path.equals(path))
            return i;
    return absent;
}

// Every file of inner is in outer, in the same order.
template <typename Files> bool within(const Files& inner, const Files& outer)
{
    size_t next = 0;
    for (const auto& file : inner) {
        const size_t at = indexOf(outer, file.path);
        if (at == absent || at < next)
            return false;
        next = at + 1;
    }
    return true;
}

} // namespace

bool PlayerFileWriter::fold(Save& waiting, Save& newer)
{
    // The newer save writes all the waiting one would, later: it takes its place.
    if (within(waiting, newer)) {
        waiting.swap(newer);
        return true;
    }
    // The newer files take the places of their older bytes; the waiting save's other files
    // keep theirs, so nothing moves behind a file it was handed over before.
    if (!within(newer, waiting))
        return false;
    // Example: waiting [a, b, c] and newer [b]: b takes the newer producer, a and c keep theirs,
    // and the order stays a, b, c. indexOf cannot miss, since within just found every path.
    for (File& file : newer)
        waiting[indexOf(waiting, file.path)].produce = std::move(file.produce);
    return true;
}

size_t PlayerFileWriter::waiting()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

bool PlayerFileWriter::writeFile(const File& file, int& error)
{
    TString bytes;
    // errno is cleared so a producer that fails without setting it reports ENOMEM, not a stale
    // value.
    errno = 0;
    if (!file.produce(bytes)) {
        error = errno != 0 ? errno : ENOMEM;
        return false;
    }
    const bool written = writeFileAtomic(file.path.c_str(), bytes.data(), bytes.length());
    error = errno;
    return written;
}

PlayerFileWriter::Outcome PlayerFileWriter::takeOutcome(int& error)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_)
        return Outcome::None;
    finished_ = false;
    error = lastError_;
    return failing_.empty() ? Outcome::Saved : Outcome::Failing;
}

void PlayerFileWriter::note(const TString& path, bool written, int error)
{
    // failing_ holds each path at most once, and a success removes it. lastError_ changes only on
    // failure.
    finished_ = true;
    const auto found
        = std::find_if(failing_.begin(), failing_.end(), [&path](const TString& p) { return p.equals(path); });
    if (written) {
        if (found != failing_.end())
            failing_.erase(found);
        return;
    }
    lastError_ = error;
    if (found == failing_.end())
        failing_.push_back(path);
}

void PlayerFileWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            // Stopping, and everything handed over is written.
            idle_.notify_all();
            return;
        }
        const Save save = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        for (const File& file : save) {
            lock.unlock();
            int error = 0;
            const bool written = writeFile(file, error);
            lock.lock();
            note(file.path, written, error);
        }
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

} // namespace JX
