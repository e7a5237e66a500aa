// An acknowledged add survives a power loss: SQLite's log is synced before
// the store answers. Counted through a file layer of SQLite's own (a VFS)
// that wraps the system's and counts the syncs of each log file.
#include "support/TempFolder.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Counts xSync calls on write-ahead log files from every thread, hence atomic; it is never reset,
// so tests compare before and after.
std::atomic<int> logSyncs{0};

// An open file of the counting layer; the system's file follows it in memory.
struct CountingFile {
    // base must stay the first member, so a CountingFile and the sqlite3_file pointer SQLite hands
    // in share one address.
    sqlite3_file base;
    bool isLog;
    // SQLite allocates szOsFile bytes per open file, sized in CountingVfs to hold the wrapper
    // followed by the system's file, so this + 1 is the system's file.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountingFile& counted(sqlite3_file* file)
{
    return *reinterpret_cast<CountingFile*>(file);
}

// Set by CountingVfs before any file is opened through the layer.
sqlite3_vfs* systemVfs = nullptr;

// Every method passes the call to the system's file; xSync also counts.
const sqlite3_io_methods countingMethods = {
    3,
    [](sqlite3_file* f) { return counted(f).real()->pMethods->xClose(counted(f).real()); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return counted(f).real()->pMethods->xRead(counted(f).real(), b, n, o); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return counted(f).real()->pMethods->xWrite(counted(f).real(), b, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 s) { return counted(f).real()->pMethods->xTruncate(counted(f).real(), s); },
    [](sqlite3_file* f, int flags) {
        // Only write-ahead log files count; syncs of the database file itself are passed on
        // without counting.
        if (counted(f).isLog)
            ++logSyncs;
        return counted(f).real()->pMethods->xSync(counted(f).real(), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* s) { return counted(f).real()->pMethods->xFileSize(counted(f).real(), s); },
    [](sqlite3_file* f, int l) { return counted(f).real()->pMethods->xLock(counted(f).real(), l); },
    [](sqlite3_file* f, int l) { return counted(f).real()->pMethods->xUnlock(counted(f).real(), l); },
    [](sqlite3_file* f, int* r) { return counted(f).real()->pMethods->xCheckReservedLock(counted(f).real(), r); },
    [](sqlite3_file* f, int op, void* a) { return counted(f).real()->pMethods->xFileControl(counted(f).real(), op, a); },
    [](sqlite3_file* f) { return counted(f).real()->pMethods->xSectorSize(counted(f).real()); },
    [](sqlite3_file* f) { return counted(f).real()->pMethods->xDeviceCharacteristics(counted(f).real()); },
    [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
        return counted(f).real()->pMethods->xShmMap(counted(f).real(), p, s, e, m);
    },
    [](sqlite3_file* f, int o, int n, int fl) { return counted(f).real()->pMethods->xShmLock(counted(f).real(), o, n, fl); },
    [](sqlite3_file* f) { counted(f).real()->pMethods->xShmBarrier(counted(f).real()); },
    [](sqlite3_file* f, int d) { return counted(f).real()->pMethods->xShmUnmap(counted(f).real(), d); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return counted(f).real()->pMethods->xFetch(counted(f).real(), o, n, p);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return counted(f).real()->pMethods->xUnfetch(counted(f).real(), o, p); },
};

int openCounting(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    CountingFile& wrapper = counted(file);
    // pMethods starts null, so if the system open leaves no methods, SQLite sees none on the
    // wrapper and calls no method on it.
    wrapper.base.pMethods = nullptr;
    // SQLITE_OPEN_WAL marks the file as a write-ahead log.
    wrapper.isLog = (flags & SQLITE_OPEN_WAL) != 0;
    const int result = systemVfs->xOpen(systemVfs, name, wrapper.real(), flags, outFlags);
    // The counting methods go in only when the system's file has methods to pass calls on to.
    if (wrapper.real()->pMethods)
        wrapper.base.pMethods = &countingMethods;
    return result;
}

// Installs the counting layer as the default VFS while it lives.
class CountingVfs {
public:
    CountingVfs()
    {
        // sqlite3_vfs_find(nullptr) returns the current default VFS.
        systemVfs = sqlite3_vfs_find(nullptr);
        // Copying the system VFS keeps its other methods, such as delete and access; only the
        // name, file size, app data and open change.
        vfs_ = *systemVfs;
        vfs_.zName = "counting";
        // The wrapper's size is added so each allocation holds both the CountingFile and the
        // system's file behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(CountingFile)) + systemVfs->szOsFile;
        vfs_.pAppData = nullptr;
        vfs_.xOpen = openCounting;
        // Registered as the default, so stores opened afterwards go through the counting layer.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~CountingVfs()
    {
        sqlite3_vfs_unregister(&vfs_);
        // The system VFS is made the default again.
        sqlite3_vfs_register(systemVfs, 1);
    }
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

private:
    sqlite3_vfs vfs_{};
};

// A store in folder, through the counting layer, with the one player the adds are for.
static std::unique_ptr<JX::SqliteScoreStore> storeWithAnn(const TempFolder& folder)
{
    std::string message;
    auto store = JX::SqliteScoreStore::open(folder / "scores.sqlite", message);
    EXPECT_TRUE(store) << message;
    if (store) {
        // Registration is only setup; the adds below use salts from 2 upward, apart from its 1.
        EXPECT_EQ(store->registerPlayer("ann@example.org", "Ann", 1, 1'800'000'000),
            JX::ScoreStore::RegisterResult::Registered);
    }
    return store;
}

TEST(DurableAdd, EveryAcknowledgedAddIsSyncedToTheLogBeforeItsAnswer)
{
    TempFolder folder;
    // counting is declared before store, so it is destroyed after the store and still handles
    // every file the store closes.
    const CountingVfs counting;
    const auto store = storeWithAnn(folder);
    ASSERT_TRUE(store);
    for (uint32_t salt = 2; salt < 12; ++salt) {
        const int before = logSyncs.load();
        ASSERT_EQ(store->addScore("casino", salt, "ann@example.org", salt, 1'800'000'000), JX::ScoreStore::AddResult::Added);
        // The counter must rise within one add, so a log sync took place before addScore returned.
        EXPECT_GT(logSyncs.load(), before) << "add " << salt << " was answered before the log was synced";
    }
}

TEST(DurableAdd, ConcurrentAddsAreAllKeptAndShareSyncs)
{
    TempFolder folder;
    const CountingVfs counting;
    const auto store = storeWithAnn(folder);
    ASSERT_TRUE(store);
    // 8 threads with 25 adds each give 200 adds, with salts 100 to 299 that never repeat across
    // threads.
    constexpr int threads = 8;
    constexpr int addsEach = 25;
    std::atomic<int> added{0};
    std::vector<std::thread> adders;
    for (int t = 0; t < threads; ++t)
        adders.emplace_back([&, t] {
            for (int i = 0; i < addsEach; ++i) {
                const auto salt = static_cast<uint32_t>(100 + t * addsEach + i);
                added += store->addScore("casino", salt, "ann@example.org", salt, 1'800'000'000)
                    == JX::ScoreStore::AddResult::Added;
            }
        });
    for (std::thread& adder : adders)
        adder.join();
    // Every add must report Added, and the stored count must agree, so none is lost under
    // contention.
    EXPECT_EQ(added.load(), threads * addsEach);
    int64_t scores = 0;
    int64_t players = 0;
    ASSERT_TRUE(store->count(scores, players));
    EXPECT_EQ(scores, threads * addsEach);
    // Not a pass condition: how many adds one sync served depends on the machine.
    std::cout << "adds " << added.load() << ", log syncs " << logSyncs.load() << "\n";
}

} // namespace
