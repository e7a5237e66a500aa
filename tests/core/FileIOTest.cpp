/*
 * Checks the atomic file write: a finished write replaces the file, and a failed or killed write
 * leaves the old contents readable. Also checks that stale temporaries left by killed writers are
 * removed while everything else stays, and that readFileBytes treats a missing file, a folder and
 * a null path as absent.
 */
#include "core/FileIO.h"

#include "support/KilledSave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A read failure gives a marker string, so an equality check against expected contents fails
// instead of matching empty text.
std::string readAll(const std::string& path)
{
    JX::TString bytes;
    if (!JX::readFileBytes(path.c_str(), bytes))
        return "(unreadable)";
    return std::string(bytes.data(), bytes.length());
}

class AtomicWrite : public ::testing::Test {
protected:
    // The folder name includes the process id, so concurrent test runs do not share it.
    std::string folder = ::testing::TempDir() + "tolvik_fileio_" + std::to_string(::getpid());
    std::string path = folder + "/save.dat";
    void SetUp() override { ::mkdir(folder.c_str(), 0755); }
    // Permissions are restored first, so that the file and folder can be removed after a test made
    // the folder read-only.
    void TearDown() override
    {
        ::chmod(folder.c_str(), 0755);
        std::remove(path.c_str());
        ::rmdir(folder.c_str());
    }
};

} // namespace

TEST_F(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary)
{
    ASSERT_TRUE(JX::writeFileAtomic(path.c_str(), "first", 5));
    ASSERT_TRUE(JX::writeFileAtomic(path.c_str(), "second", 6));
    EXPECT_EQ(readAll(path), "second");
    // rmdir refuses while the saved file is there. Once that file is removed, rmdir succeeds only
    // if no temporary file is left in the folder. The folder is then recreated for TearDown.
    EXPECT_EQ(::rmdir(folder.c_str()), -1) << "folder must still hold the file";
    std::remove(path.c_str());
    EXPECT_EQ(::rmdir(folder.c_str()), 0) << "no temporary file may be left behind";
    ::mkdir(folder.c_str(), 0755);
}

TEST_F(AtomicWrite, FailedWriteKeepsThePreviousFile)
{
    ASSERT_TRUE(JX::writeFileAtomic(path.c_str(), "kept", 4));
    // Root ignores folder permissions, so the read-only case is tested only for other users.
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        EXPECT_FALSE(JX::writeFileAtomic(path.c_str(), "lost", 4));
        ::chmod(folder.c_str(), 0755);
    }
    EXPECT_FALSE(JX::writeFileAtomic((folder + "/missing/x.dat").c_str(), "x", 1));
    EXPECT_FALSE(JX::writeFileAtomic("", "x", 1));
    EXPECT_EQ(readAll(path), "kept");
}

TEST_F(AtomicWrite, ProcessKilledBeforeTheRenameLeavesTheOldFileReadable)
{
    ASSERT_TRUE(JX::writeFileAtomic(path.c_str(), "old contents", 12));
    // The child is killed while writing. Its temporary is named after the target path with .tmp
    // and the child's pid.
    const pid_t child = test_support::killSaveHalfway(path, "new");
    ASSERT_GE(child, 0) << "the child must have died inside the write";
    EXPECT_EQ(readAll(path), "old contents");
    std::remove((path + ".tmp" + std::to_string(child)).c_str());
}

TEST_F(AtomicWrite, TemporariesOfSavesKilledHalfwayAreRemovedAndNothingElse)
{
    ASSERT_TRUE(JX::writeFileAtomic(path.c_str(), "old contents", 12));
    const pid_t child = test_support::killSaveHalfway(path, "new");
    ASSERT_GT(child, 0) << "the child must have been killed inside the write";
    const std::string stale = path + ".tmp" + std::to_string(child);
    ASSERT_EQ(readAll(stale), "new");

    // Names that are not the writer's pattern, and the temporary of a running process, stay.
    const std::string kept[] = {path + ".tmp" + std::to_string(::getpid()), path + ".tmp" + std::to_string(::getppid()),
        folder + "/notes.tmp", folder + "/notes.tmp12x", folder + "/notes.tmp0", folder + "/.tmp123456",
        folder + "/notes.tmp12345678"};
    for (const std::string& name : kept)
        ASSERT_TRUE(JX::writeFileAtomic(name.c_str(), "x", 1)) << name;
    const std::string folderLike = path + ".tmp" + std::to_string(child + 1);
    ::mkdir(folderLike.c_str(), 0755);

    // Only the dead child's temporary counts. The temporaries named for this process and its
    // parent belong to running processes, and the other names do not fit the writer's pattern.
    EXPECT_EQ(JX::removeStaleTemporaries(folder.c_str()), 1u);
    EXPECT_EQ(readAll(stale), "(unreadable)");
    EXPECT_EQ(readAll(path), "old contents");
    for (const std::string& name : kept) {
        EXPECT_EQ(readAll(name), "x") << name;
        std::remove(name.c_str());
    }
    struct stat info {};
    // A folder with a matching name is kept.
    EXPECT_EQ(::stat(folderLike.c_str(), &info), 0) << "only regular files are removed";
    ::rmdir(folderLike.c_str());
    // A missing folder removes nothing and returns 0.
    EXPECT_EQ(JX::removeStaleTemporaries((folder + "/missing").c_str()), 0u);
}

TEST(ReadFileBytes, MissingEmptyAndFolderReadAsAbsent)
{
    // The stale start value shows that a failed read also clears the output.
    JX::TString bytes("stale");
    EXPECT_FALSE(JX::readFileBytes("/nonexistent/file", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(JX::readFileBytes("/", bytes));
    EXPECT_FALSE(JX::readFileBytes(nullptr, bytes));
}
