/*
 * Tests PlayerFileWriter, which writes player files at once or, after start(), on its own thread
 * in the order they were handed over. A global atomic-write hook, recordWrite, logs each file the
 * thread writes and can hold the thread inside that write. The tests use this to pile work up
 * behind a stalled disk and then release it. flush waits for handed-over work, takeOutcome reports
 * Saved, Failing or None along with an errno, Batch groups the writes of one save, and finish
 * writes what remains.
 */
#include "support/TempFolder.h"

#include "core/FileIO.h"
#include "data/PlayerFileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using JX::PlayerFileWriter;

namespace {

// Holds the writer's thread in its first write until released, and records every write.
struct WriteGate {
    std::mutex mutex;
    std::condition_variable changed;
    // While true, each hooked write blocks until the test clears it under the mutex and notifies.
    bool holding = false;
    // File names without their temporary suffix, in the order the writer's thread started them.
    std::vector<std::string> written;
};
// Global because the hook is a plain function with no context; each test that installs it first
// clears written and sets holding.
WriteGate gate;

// Receives the temporary path of each write, records the name up to ".tmp" and wakes any waiting
// test, then waits while holding is set. The wait releases the mutex, so the test can take it to
// clear holding.
void recordWrite(const char* temporaryPath)
{
    std::unique_lock<std::mutex> lock(gate.mutex);
    const std::string name = std::filesystem::path(temporaryPath).filename().string();
    gate.written.push_back(name.substr(0, name.find(".tmp")));
    gate.changed.notify_all();
    gate.changed.wait(lock, [] { return !gate.holding; });
}

class PlayerFileWriterTest : public testing::Test {
protected:
    void TearDown() override
    {
        // finish runs first so the thread is done with the hook before the hook is removed.
        writer.finish();
        JX::setAtomicWriteHook(nullptr);
    }

    void write(const std::string& name, const std::string& bytes)
    {
        // For a threaded writer, true only means the write was handed over; its outcome comes
        // later through takeOutcome.
        EXPECT_TRUE(writer.write((folder / name).c_str(), bytes.data(), bytes.size()));
    }

    PlayerFileWriter writer;
    TempFolder folder;
};

TEST_F(PlayerFileWriterTest, WritesAreHandedOverAndMadeInTheirOrder)
{
    gate.written.clear();
    // The first write blocks inside the hook, so the two after it wait in the queue.
    gate.holding = true;
    JX::setAtomicWriteHook(recordWrite);
    writer.start();
    write("statistics.dat", "history 1");
    write("gameplay.dat", "game 1");
    write("statistics.dat", "history 2");
    // The first write is held on the thread: the game's thread went on at once.
    EXPECT_FALSE(std::filesystem::exists(folder / "statistics.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "gameplay.dat"));
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.holding = false;
    }
    gate.changed.notify_all();
    // Returns only once all handed-over writes are done, so the files can be read straight after.
    writer.flush();
    EXPECT_EQ(readFile(folder / "statistics.dat"), std::string("history 2"));
    EXPECT_EQ(readFile(folder / "gameplay.dat"), std::string("game 1"));
    // statistics.dat is written twice because its first write had already started when the second
    // one arrived.
    EXPECT_EQ(gate.written, (std::vector<std::string> {"statistics.dat", "gameplay.dat", "statistics.dat"}));
    int error = 0;
    // takeOutcome clears what it reports, so a second call with nothing new finished gives None.
    EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Saved);
    EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::None) << "nothing finished since";
}

TEST_F(PlayerFileWriterTest, AFailureStandsUntilThatFileIsWrittenAgain)
{
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "on the thread" : "at once");
        // The first pass writes at once and the second runs the same steps on the thread.
        if (threaded)
            writer.start();
        const std::string missing = "missing-" + std::to_string(threaded);
        const std::string bytes = "game";
        // The folder does not exist yet, so the write fails with ENOENT.
        const bool written = writer.write((folder / (missing + "/gameplay.dat")).c_str(), bytes.data(), bytes.size());
        EXPECT_EQ(written, threaded) << "only a write made at once says how it went";
        writer.flush();
        int error = 0;
        EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Failing);
        EXPECT_EQ(error, ENOENT);
        write("statistics.dat", "history");
        writer.flush();
        // Success with a different file leaves the outcome Failing; only a later successful write
        // of the failed file turns it to Saved.
        EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Failing) << "another file's success";
        std::filesystem::create_directory(folder / missing);
        write(missing + "/gameplay.dat", bytes);
        writer.flush();
        EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Saved);
        EXPECT_EQ(readFile(folder / (missing + "/gameplay.dat")), bytes);
    }
}

// A disk that stalls while hands settle: each hand's save (its history, sometimes the boards,
// then the game) replaces the one still waiting, so the queue stays short, every file ends with
// its newest bytes, and in each save the history is written before the game.
TEST_F(PlayerFileWriterTest, ASaveWaitingBehindAStalledDiskIsReplacedByANewerOne)
{
    gate.written.clear();
    gate.holding = true;
    JX::setAtomicWriteHook(recordWrite);
    writer.start();
    // outbox 0 is taken by the thread and held in the hook; the wait below makes sure it has
    // started before the saves queue behind it.
    write("outbox.dat", "outbox 0");
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        ASSERT_TRUE(gate.changed.wait_for(lock, std::chrono::seconds(10), [] { return !gate.written.empty(); }));
    }
    const auto settle = [&](int hand) {
        // The writes made while this Batch lives form one save.
        const PlayerFileWriter::Batch save(writer);
        write("statistics.dat", "history " + std::to_string(hand));
        if (hand % 10 == 0)
            write("leaderboards.dat", "boards " + std::to_string(hand));
        write("gameplay.dat", "game " + std::to_string(hand));
    };
    for (int hand = 1; hand <= 100; ++hand)
        settle(hand);
    // A hundred saves behind the held write collapse into a single waiting entry.
    EXPECT_EQ(writer.waiting(), 1u);
    write("outbox.dat", "outbox 1");
    for (int hand = 101; hand <= 125; ++hand)
        settle(hand);
    // outbox 1 belongs to no save, so it keeps its place between the save queued before it and the
    // save queued after: three entries.
    EXPECT_EQ(writer.waiting(), 3u) << "a save of other files keeps its place between them";
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.holding = false;
    }
    gate.changed.notify_all();
    writer.flush();
    // After the held outbox 0, only two saves are written, each with the history first and the
    // game last.
    EXPECT_EQ(gate.written,
        (std::vector<std::string> {"outbox.dat", "statistics.dat", "leaderboards.dat", "gameplay.dat", "outbox.dat",
            "statistics.dat", "leaderboards.dat", "gameplay.dat"}));
    EXPECT_EQ(readFile(folder / "statistics.dat"), std::string("history 125"));
    // The merged save keeps the newest bytes of each file it has seen, so hand 120's boards
    // survive hands 121 to 125, which wrote none.
    EXPECT_EQ(readFile(folder / "leaderboards.dat"), std::string("boards 120"));
    EXPECT_EQ(readFile(folder / "gameplay.dat"), std::string("game 125"));
    EXPECT_EQ(readFile(folder / "outbox.dat"), std::string("outbox 1"));
}

// The bytes a save hands over as a way to make them are made on the thread; bytes that cannot
// be made are a failed write of that file, and the previous file stays.
TEST_F(PlayerFileWriterTest, BytesThatCannotBeMadeAreAFailedWrite)
{
    // Written at once, before start, so a previous file exists.
    write("gameplay.dat", "game 1");
    writer.start();
    for (const bool made : {false, true}) {
        // The callback runs on the thread. Returning false with errno set counts as a failed write
        // reported with that errno, and the old file stays even though bytes were filled in.
        EXPECT_TRUE(writer.write((folder / "gameplay.dat").c_str(), [made](JX::TString& bytes) {
            bytes = "game 2";
            errno = ENOSPC;
            return made;
        }));
        writer.flush();
        int error = 0;
        EXPECT_EQ(writer.takeOutcome(error), made ? PlayerFileWriter::Outcome::Saved : PlayerFileWriter::Outcome::Failing);
        EXPECT_EQ(readFile(folder / "gameplay.dat"), std::string(made ? "game 2" : "game 1"));
        if (!made) {
            EXPECT_EQ(error, ENOSPC);
        }
    }
}

TEST_F(PlayerFileWriterTest, FinishingWritesEverythingHandedOver)
{
    writer.start();
    for (int i = 0; i < 20; ++i)
        write("outbox.dat", "outbox " + std::to_string(i));
    // The file ends with the last of the twenty writes handed over, and later writes go straight
    // to disk.
    writer.finish();
    EXPECT_EQ(readFile(folder / "outbox.dat"), std::string("outbox 19"));
    write("outbox.dat", "after");
    EXPECT_EQ(readFile(folder / "outbox.dat"), std::string("after")) << "written at once once finished";
}

} // namespace
