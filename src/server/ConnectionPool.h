// ConnectionPool: database connections shared by the server's worker threads.
// A worker leases an idle connection (or a new one from the factory) for one
// request and gives it back; a connection that failed is dropped instead.
// Owned by its store; any thread.
#pragma once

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
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        explicit operator bool() const { return connection_ != nullptr; }
        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }
        // The connection is not given back (its link to the database failed).
        void markBroken() { broken_ = true; }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
        bool broken_ = false;
    };

    explicit ConnectionPool(Factory factory) : factory_(std::move(factory)) {}

    // An idle connection, else a new one; an empty lease when none could be opened.
    Lease acquire()
    {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Connection> connection = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(connection));
            }
        }
        return Lease(*this, factory_());
    }

private:
    void giveBack(std::unique_ptr<Connection> connection)
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    Factory factory_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace JX
