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
    wake_.notify_one();
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
}

void PlayerFileWriter::flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool PlayerFileWriter::write(const TString& path, const void* bytes, size_t size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!running_) {
        lock.unlock();
        const bool written = writeFileAtomic(path.c_str(), bytes, size);
        const int error = errno;
        lock.lock();
        note(path, written, error);
        errno = error;
        return written;
    }
    Job job;
    job.path = path;
    job.bytes.assign(static_cast<const char*>(bytes), size);
    queue_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
    return true;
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
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool written = writeFileAtomic(job.path.c_str(), job.bytes.data(), job.bytes.length());
        const int error = errno;
        lock.lock();
        busy_ = false;
        note(job.path, written, error);
        if (queue_.empty())
            idle_.notify_all();
    }
}

} // namespace JX
