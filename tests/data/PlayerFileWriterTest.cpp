#include "support/TempFolder.h"

#include "core/FileIO.h"
#include "data/PlayerFileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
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
    bool holding = false;
    std::vector<std::string> written;
};
WriteGate gate;

void recordWrite(const char* temporaryPath)
{
    std::unique_lock<std::mutex> lock(gate.mutex);
    const std::string name = std::filesystem::path(temporaryPath).filename().string();
    gate.written.push_back(name.substr(0, name.find(".tmp")));
    gate.changed.wait(lock, [] { return !gate.holding; });
}

class PlayerFileWriterTest : public testing::Test {
protected:
    void TearDown() override
    {
        writer.finish();
        JX::setAtomicWriteHook(nullptr);
    }

    void write(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(writer.write((folder / name).c_str(), bytes.data(), bytes.size()));
    }

    PlayerFileWriter writer;
    TempFolder folder;
};

TEST_F(PlayerFileWriterTest, WritesAreHandedOverAndMadeInTheirOrder)
{
    gate.written.clear();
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
    writer.flush();
    EXPECT_EQ(readFile(folder / "statistics.dat"), std::string("history 2"));
    EXPECT_EQ(readFile(folder / "gameplay.dat"), std::string("game 1"));
    EXPECT_EQ(gate.written, (std::vector<std::string> {"statistics.dat", "gameplay.dat", "statistics.dat"}));
    int error = 0;
    EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Saved);
    EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::None) << "nothing finished since";
}

TEST_F(PlayerFileWriterTest, AFailureStandsUntilThatFileIsWrittenAgain)
{
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "on the thread" : "at once");
        if (threaded)
            writer.start();
        const std::string missing = "missing-" + std::to_string(threaded);
        const std::string bytes = "game";
        const bool written = writer.write((folder / (missing + "/gameplay.dat")).c_str(), bytes.data(), bytes.size());
        EXPECT_EQ(written, threaded) << "only a write made at once says how it went";
        writer.flush();
        int error = 0;
        EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Failing);
        EXPECT_EQ(error, ENOENT);
        write("statistics.dat", "history");
        writer.flush();
        EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Failing) << "another file's success";
        std::filesystem::create_directory(folder / missing);
        write(missing + "/gameplay.dat", bytes);
        writer.flush();
        EXPECT_EQ(writer.takeOutcome(error), PlayerFileWriter::Outcome::Saved);
        EXPECT_EQ(readFile(folder / (missing + "/gameplay.dat")), bytes);
    }
}

TEST_F(PlayerFileWriterTest, FinishingWritesEverythingHandedOver)
{
    writer.start();
    for (int i = 0; i < 20; ++i)
        write("outbox.dat", "outbox " + std::to_string(i));
    writer.finish();
    EXPECT_EQ(readFile(folder / "outbox.dat"), std::string("outbox 19"));
    write("outbox.dat", "after");
    EXPECT_EQ(readFile(folder / "outbox.dat"), std::string("after")) << "written at once once finished";
}

} // namespace
