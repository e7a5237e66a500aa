// ConnectionPool: database connections shared by the server's worker threads,
// at most a given number open at once. A worker leases an idle connection (or
// a new one from the factory) for one request and gives it back, waiting when
// all are leased; a connection whose link failed is dropped instead, and a
// lease can swap it for a fresh one. Owned by its store; any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace JX {

template <class Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection))
        {
        }
        ~Lease()
        {
            if (connection_ && !broken_)
                pool_.giveBack(std::move(connection_));
            else if (connection_)
                pool_.forget();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        explicit operator bool() const { return connection_ != nullptr; }
        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }
        // The connection is not given back (its link to the database failed).
        void markBroken() { broken_ = true; }
        // Swaps a broken connection for a new one; false when none could be opened.
        bool renew()
        {
            connection_ = pool_.factory_();
            broken_ = false;
            if (!connection_)
                pool_.forget();
            return connection_ != nullptr;
        }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
        bool broken_ = false;
    };

    ConnectionPool(Factory factory, int limit) : factory_(std::move(factory)), limit_(limit) {}

    // An idle connection, else a new one while fewer than the limit are open,
    // else waits for one to come back; an empty lease when none could be opened.
    Lease acquire()
    {
        std::unique_lock lock(mutex_);
        const auto available = [this] { return !idle_.empty() || open_ < limit_; };
        if (!available()) {
            waits_.fetch_add(1, std::memory_order_relaxed);
            returned_.wait(lock, available);
        }
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++open_;
        lock.unlock();
        std::unique_ptr<Connection> connection = factory_();
        if (!connection)
            forget();
        return Lease(*this, std::move(connection));
    }

    // Leases that had to wait for a connection to come back.
    uint64_t waits() const { return waits_.load(std::memory_order_relaxed); }

private:
    void giveBack(std::unique_ptr<Connection> connection)
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
        returned_.notify_one();
    }
    // One open connection fewer.
    void forget()
    {
        std::lock_guard lock(mutex_);
        --open_;
        returned_.notify_one();
    }

    Factory factory_;
    const int limit_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0;
    std::atomic<uint64_t> waits_{0};
};

} // namespace JX
