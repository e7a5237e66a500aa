/*
 * Tests the player-file reader and the UnreadableFiles registry that moves damaged files aside, in
 * a temporary slot folder. readPlayerFile reports Missing, Loaded or Unreadable without moving
 * anything. settle then decides from that result and a flag whether a file stays. If it does not,
 * settle renames the file to a free ".unreadable" name and records an entry. The registry is one
 * shared instance, so the fixture clears it before and after each test.
 */
#include "support/SlotFolders.h"
#include "support/TempFolder.h"

#include "data/UnreadableFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class UnreadableFilesTest : public testing::Test {
protected:
    void SetUp() override { JX::UnreadableFiles::instance().clear(); }
    void TearDown() override { JX::UnreadableFiles::instance().clear(); }

    // Names are appended to the player data folder path as given.
    std::string pathOf(const std::string& name) const { return folders.playerData() + name; }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
    }

    SlotFolders folders;
};

TEST_F(UnreadableFilesTest, AReadSaysMissingLoadedOrUnreadable)
{
    struct Case {
        const char* name;
        const char* bytes; // null: no file
        size_t maxBytes;
        JX::FileLoad expected;
    };
    // maxBytes is inclusive: the 4-byte "<a/>" loads with a bound of 4, but the 5-byte "<ab/>"
    // does not. An empty file counts as unreadable, not missing.
    const Case cases[] = {
        {"no file", nullptr, 100, JX::FileLoad::Missing},
        {"an empty file", "", 100, JX::FileLoad::Unreadable},
        {"a file within the bound", "<a/>", 4, JX::FileLoad::Loaded},
        {"a file past the bound", "<ab/>", 4, JX::FileLoad::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means each case starts without it. out starts as "old" to show
        // that it is emptied unless the load succeeds.
        fs::remove(pathOf("f.dat"));
        if (c.bytes)
            write("f.dat", c.bytes);
        JX::TString out("old");
        EXPECT_EQ(JX::readPlayerFile("f.dat", out, c.maxBytes), c.expected);
        EXPECT_STREQ(out.c_str(), c.expected == JX::FileLoad::Loaded ? c.bytes : "");
    }
    // A folder under a player file's name must read as unreadable, not missing.
    fs::create_directory(pathOf("folder.dat"));
    JX::TString out;
    EXPECT_EQ(JX::readPlayerFile("folder.dat", out), JX::FileLoad::Unreadable) << "a folder is no player's file";
    EXPECT_TRUE(JX::UnreadableFiles::instance().entries().empty()) << "reading sets nothing aside";
}

TEST_F(UnreadableFilesTest, ADamagedFileIsMovedAsideNeverOverOneKeptBefore)
{
    JX::UnreadableFiles& files = JX::UnreadableFiles::instance();
    write("g.dat", "first damage");
    // With false as its last argument, settle turns even a Loaded result into Unreadable and moves
    // the file aside. The second damaged file finds "g.dat.unreadable" taken and goes to
    // "g.dat.unreadable.2".
    EXPECT_EQ(files.settle("g.dat", JX::FileLoad::Loaded, false), JX::FileLoad::Unreadable);
    write("g.dat", "second damage");
    EXPECT_EQ(files.settle("g.dat", JX::FileLoad::Unreadable, false), JX::FileLoad::Unreadable);

    EXPECT_FALSE(fs::exists(pathOf("g.dat")));
    EXPECT_EQ(readFile(pathOf("g.dat.unreadable")), "first damage");
    EXPECT_EQ(readFile(pathOf("g.dat.unreadable.2")), "second damage");
    ASSERT_EQ(files.entries().size(), 2u);
    EXPECT_STREQ(files.entries()[0].name.c_str(), "g.dat");
    EXPECT_STREQ(files.entries()[0].keptAs.c_str(), "g.dat.unreadable");
    EXPECT_STREQ(files.entries()[1].keptAs.c_str(), "g.dat.unreadable.2");
}

TEST_F(UnreadableFilesTest, AHealthyOrMissingFileIsLeftAlone)
{
    JX::UnreadableFiles& files = JX::UnreadableFiles::instance();
    write("h.dat", "fine");
    // Loaded with true keeps the file, and Missing has nothing to move; neither adds an entry.
    EXPECT_EQ(files.settle("h.dat", JX::FileLoad::Loaded, true), JX::FileLoad::Loaded);
    EXPECT_EQ(files.settle("m.dat", JX::FileLoad::Missing, false), JX::FileLoad::Missing);
    EXPECT_EQ(readFile(pathOf("h.dat")), "fine");
    EXPECT_TRUE(files.entries().empty());
}

} // namespace
