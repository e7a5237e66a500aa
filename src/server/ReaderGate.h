// ReaderGate: many readers at once or one writer alone, and a writer that
// waits is let in before any new reader (a steady stream of readers cannot
// keep it out, as it can with a reader-preferring lock). Any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace JX {

class ReaderGate {
public:
    // The standard lock names, so that std::shared_lock and std::unique_lock work.
    void lock_shared()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return writersWaiting_ == 0 && !writing_; });
        ++readers_;
    }
    void unlock_shared()
    {
        std::lock_guard lock(mutex_);
        if (--readers_ == 0)
            changed_.notify_all();
    }
    void lock()
    {
        std::unique_lock lock(mutex_);
        ++writersWaiting_;
        changed_.wait(lock, [this] { return readers_ == 0 && !writing_; });
        --writersWaiting_;
        writing_ = true;
    }
    void unlock()
    {
        std::lock_guard lock(mutex_);
        writing_ = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int readers_ = 0;
    int writersWaiting_ = 0;
    bool writing_ = false;
};

} // namespace JX
