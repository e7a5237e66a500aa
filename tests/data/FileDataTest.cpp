/*
 * Tests JX::FileData and the whole-file read and write helpers. The cases cover file types taken
 * from the extension, loading with two zero bytes after the data, absent or empty files, and names
 * resolved through PathBuilder's process-wide slots. They also check that writes go through a
 * temporary file and a rename, so a failed or interrupted save keeps the old content. TempFolder
 * gives each test a folder of its own. Tests that must drop privileges or die mid-write run the
 * write in a forked child and read its exit status.
 */
#include "data/FileData.h"
#include "data/PathBuilder.h"

#include "core/FileIO.h"
#include "core/SmartPointer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using JX::PathBuilder;
using JX::TString;

// Slot used where the test passes a complete path.
constexpr int fullPath = PathBuilder::Slot_FullPath;

TEST(FileData, TypeComesFromTheExtension)
{
    struct Case {
        const char* name;
        int type;
    } cases[] = {
        {"photo.JPEG", JX::FileType_Jpeg},
        {"card.jpg", JX::FileType_Jpeg},
        {"logo.png", JX::FileType_Png},
        {"sky.DDS", JX::FileType_Dds},
        {"manual.pdf", JX::FileType_Pdf},
        {"tune.mp3", JX::FileType_Mp3},
        {"song.ogg", JX::FileType_Ogg},
        {"old.mod", JX::FileType_Mod},
        {"click.wav", JX::FileType_Wav},
        {"movie.mp4", JX::FileType_Mp4},
        {"clip.m4v", JX::FileType_Mp4},
        {"sparks.pfx", JX::FileType_Pfx},
        {"archive.tar.gz", JX::FileType_Other},
        {"res.xml", JX::FileType_Other},
        {"README", JX::FileType_Other},
        {"dir.png/file", JX::FileType_Other},
        {"ends.with.dot.", JX::FileType_Other},
        {"x.pn", JX::FileType_Other},
    };
    // Only the text after the last dot of the last path part counts, in any case. A dot inside a
    // folder name, a trailing dot or a partial extension gives FileType_Other.
    for (const Case& c : cases)
        EXPECT_EQ(JX::fileTypeOf(c.name), c.type) << c.name;
}

TEST(FileData, ReadsTheWholeFileWithTwoZeroBytesAfterIt)
{
    TempFolder temp;
    const std::string bytes("line\0two\r\n\xFF", 11);
    writeFile(temp / "data.ogg", bytes);
    const JX::SmartPointer<JX::FileData> file(new JX::FileData((temp / "data.ogg").c_str(), fullPath));
    // The constructor leaves its creator a reference; releasing it leaves the smart pointer's as
    // the only one.
    file->release(); // the smart pointer keeps the only reference
    ASSERT_TRUE(file->isLoaded());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->bytes()), file->size()), bytes);
    // Two zero bytes follow the data inside the buffer, past size().
    EXPECT_EQ(file->bytes()[bytes.size()], 0);
    EXPECT_EQ(file->bytes()[bytes.size() + 1], 0);
    EXPECT_EQ(file->type(), JX::FileType_Ogg);
    EXPECT_STREQ(file->path().c_str(), (temp / "data.ogg").c_str());
}

TEST(FileData, MissingOrEmptyFilesReadAsAbsent)
{
    TempFolder temp;
    writeFile(temp / "empty.dat", "");
    // The empty name resolves to the folder itself, which also reads as absent.
    for (const char* name : {"missing.dat", "empty.dat", ""}) {
        const std::string path = temp / name;
        JX::FileData file(path.c_str(), fullPath);
        EXPECT_FALSE(file.isLoaded()) << name;
        EXPECT_EQ(file.size(), 0u) << name;
        TString out("previous");
        // readWholeFile fails the same way and clears the output.
        EXPECT_FALSE(JX::readWholeFile(path.c_str(), fullPath, out)) << name;
        EXPECT_TRUE(out.empty()) << name;
    }
}

TEST(FileData, ResolvesNamesThroughTheProcessWideSlots)
{
    TempFolder temp;
    PathBuilder& paths = PathBuilder::instance();
    // The slot is process-wide, so its old directory is saved here and put back at the end.
    const TString saved = paths.directory(PathBuilder::Slot_Temporary);
    paths.setDirectory(PathBuilder::Slot_Temporary, temp.path().c_str());
    EXPECT_TRUE(JX::writeWholeFile("slot.dat", PathBuilder::Slot_Temporary, "abc", 3));
    TString out;
    EXPECT_TRUE(JX::readWholeFile("slot.dat", PathBuilder::Slot_Temporary, out));
    EXPECT_STREQ(out.c_str(), "abc");
    EXPECT_EQ(readFile(temp / "slot.dat"), "abc");
    paths.setDirectory(PathBuilder::Slot_Temporary, saved.c_str());
}

TEST(FileData, WriteReplacesTheWholeFile)
{
    TempFolder temp;
    const std::string path = temp / "settings.dat";
    writeFile(path, "a much longer previous content");
    ASSERT_TRUE(JX::writeWholeFile(path.c_str(), fullPath, "new", 3));
    EXPECT_EQ(readFile(path), "new");
    // Only the target is left in the folder, so the temporary was renamed away.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1) << "no temporary left";
}

TEST(FileData, FailedWriteKeepsThePreviousFile)
{
    TempFolder temp;
    const std::string path = temp / "gameplay.dat";
    writeFile(path, "old");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing folder", temp / "missing/gameplay.dat"},
        {"target is a folder", temp.path()},
        {"file in place of the folder", path + "/inner.dat"},
    };
    // Each write fails: a folder that does not exist, a target that is a folder, or a regular file
    // standing in as a folder.
    for (const Case& c : cases)
        EXPECT_FALSE(JX::writeWholeFile(c.path.c_str(), fullPath, "new", 3)) << c.name;
    // The temporary file cannot be created: a folder already holds its name.
    std::filesystem::create_directory(path + ".tmp" + std::to_string(getpid()));
    EXPECT_FALSE(JX::writeWholeFile(path.c_str(), fullPath, "new", 3)) << "temporary blocked";
    EXPECT_EQ(readFile(path), "old");
}

// Runs the write in a child process without root's right to write anywhere;
// returns whether the child's write succeeded.
bool writeAsUnprivilegedChild(const std::string& path)
{
    const pid_t child = fork();
    // Exit status 0 means written, 1 means the write failed and 2 means privileges could not be
    // dropped; _exit skips the test framework's shutdown in the child.
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        _exit(JX::writeWholeFile(path.c_str(), fullPath, "new", 3) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileData, WriteIntoReadOnlyFolderFailsAndKeepsTheFile)
{
    TempFolder temp;
    const std::string folder = temp / "locked";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/leaderboards.dat";
    writeFile(path, "old");
    chmod(path.c_str(), 0644);
    // The file stays writable, so only the folder's lack of write permission makes the save fail:
    // no temporary can be created in it and no rename done.
    chmod(folder.c_str(), 0555);
    // Lets the unprivileged child enter the temporary folder.
    chmod(temp.path().c_str(), 0755);
    EXPECT_FALSE(writeAsUnprivilegedChild(path));
    // Restores write permission on the folder once the child is done.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(readFile(path), "old");
}

// Hook run before the rename: ending the process here stands for a save killed midway.
void exitBeforeRename(const char*)
{
    _exit(0);
}

TEST(FileData, SaveKilledBeforeRenameLeavesTheOldFileReadable)
{
    TempFolder temp;
    const std::string path = temp / "gameplay.dat";
    const std::string old(5000, 'o');
    writeFile(path, old);
    const pid_t child = fork();
    if (child == 0) {
        JX::setAtomicWriteHook(exitBeforeRename);
        // The new content is longer than the old, so any partial write would show on reading.
        JX::writeWholeFile(path.c_str(), fullPath, std::string(8000, 'n').data(), 8000);
        _exit(3); // the hook never ran
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 means the hook ran; 3 means the write returned without calling it.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child was not stopped before the rename";
    TString out;
    ASSERT_TRUE(JX::readWholeFile(path.c_str(), fullPath, out));
    EXPECT_EQ(std::string(out.data(), out.length()), old);
    // A later save still succeeds over the leftovers.
    EXPECT_TRUE(JX::writeWholeFile(path.c_str(), fullPath, "saved", 5));
    EXPECT_EQ(readFile(path), "saved");
}

} // namespace
