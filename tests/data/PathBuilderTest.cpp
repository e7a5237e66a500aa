/*
 * Tests PathBuilder, which chooses a directory for each numbered slot from a program folder and a
 * user data folder. It also resolves names against slots, splits paths into folder and file name,
 * searches for the resource folder and derives the user data folder from XDG_DATA_HOME and HOME.
 * Further tests cover how ensureFolder and isReadable treat the file system. Tests that change
 * environment variables or the working directory put them back before they check results.
 */
#include "data/PathBuilder.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using JX::PathBuilder;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Saves the current value, if there is one, before changing the variable; a null value unsets
    // it, and setenv's last argument of 1 overwrites an existing value.
    ScopedEnv(const char* name, const char* value)
        : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts the saved value back, or unsets the variable if it was unset when the scope began.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the caller's pointer is kept, so the name must outlive the object; string literals are
    // used here.
    const char* name_;
    // Empty when the variable was unset at construction.
    std::optional<std::string> old_;
};

bool isFolder(const std::string& path)
{
    return std::filesystem::is_directory(path);
}

TEST(PathBuilder, PlayerFoldersLiveUnderTheUserDataFolder)
{
    TempFolder home;
    // Built from an install folder and a home folder: resources stay under the install folder,
    // while the player folders go under a subfolder of the home folder.
    PathBuilder paths("/opt/tolvik/", home.path().c_str());
    const std::string user = home / "Quorvane/Tolvik/";
    // Slots 3 to 6 have no names here; they are expected to keep folders under the install folder
    // even when a user folder exists, and Slot_FullPath has no directory at all.
    struct Case {
        int slot;
        std::string directory;
    } cases[] = {
        {PathBuilder::Slot_Resources, "/opt/tolvik/res/"},
        {PathBuilder::Slot_Documents, user + "docs/"},
        {PathBuilder::Slot_Temporary, user + "tmp/"},
        {3, "/opt/tolvik/tmp/"},
        {4, "/opt/tolvik/"},
        {5, "/opt/tolvik/res/"},
        {6, "/opt/tolvik/tmp/"},
        {PathBuilder::Slot_PlayerData, user + "dat/"},
        {PathBuilder::Slot_FullPath, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths.directory(c.slot).c_str(), c.directory) << "slot " << c.slot;
    // Constructing the builder is expected to create the three user folders on disk.
    for (const char* folder : {"docs/", "tmp/", "dat/"})
        EXPECT_TRUE(isFolder(user + folder)) << folder;
}

TEST(PathBuilder, WithoutUserFolderTheDefaultsBesideTheProgramStay)
{
    // With no user folder, documents and player data share ./docs/ beside the program.
    PathBuilder paths("./", nullptr);
    EXPECT_STREQ(paths.directory(PathBuilder::Slot_Documents).c_str(), "./docs/");
    EXPECT_STREQ(paths.directory(PathBuilder::Slot_Temporary).c_str(), "./tmp/");
    EXPECT_STREQ(paths.directory(PathBuilder::Slot_PlayerData).c_str(), "./docs/");
    EXPECT_STREQ(paths.directory(PathBuilder::Slot_Resources).c_str(), "./res/");
}

TEST(PathBuilder, ResolvesNamesAgainstSlots)
{
    // resolve joins the slot's directory, the optional subfolder and the name. Slot_FullPath and
    // out-of-range slots (-1 and SlotCount) return the name unchanged.
    PathBuilder paths("/game/", nullptr);
    struct Case {
        int slot;
        const char* subfolder;
        const char* name;
        const char* path;
    } cases[] = {
        {PathBuilder::Slot_Resources, nullptr, "res.xml", "/game/res/res.xml"},
        {PathBuilder::Slot_Resources, "layouts/", "layout_menu.xml", "/game/res/layouts/layout_menu.xml"},
        {PathBuilder::Slot_FullPath, nullptr, "/etc/hostname", "/etc/hostname"},
        {PathBuilder::Slot_PlayerData, nullptr, "settings.dat", "/game/docs/settings.dat"},
        {-1, nullptr, "outside.txt", "outside.txt"},
        {PathBuilder::SlotCount, nullptr, "outside.txt", "outside.txt"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(paths.resolve(c.slot, c.subfolder, c.name).c_str(), c.path) << c.name;
    // The other overload takes the name first; after setDirectory, later resolves use the new
    // folder.
    EXPECT_STREQ(paths.resolve("a.dat", PathBuilder::Slot_Temporary).c_str(), "/game/tmp/a.dat");
    paths.setDirectory(PathBuilder::Slot_Temporary, "/elsewhere/");
    EXPECT_STREQ(paths.resolve("a.dat", PathBuilder::Slot_Temporary).c_str(), "/elsewhere/a.dat");
}

TEST(PathBuilder, SplitsFolderAndFileName)
{
    // Either slash or backslash ends the folder part, which keeps its trailing separator; a path
    // with no separator has an empty folder, and a path ending in one has an empty file name.
    struct Case {
        const char* path;
        const char* folder;
        const char* fileName;
    } cases[] = {
        {"/home/p/dat/settings.dat", "/home/p/dat/", "settings.dat"},
        {"res\\layouts\\menu.xml", "res\\layouts\\", "menu.xml"},
        {"mixed/dir\\file", "mixed/dir\\", "file"},
        {"settings.dat", "", "settings.dat"},
        {"folder/", "folder/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PathBuilder::folderOf(c.path).c_str(), c.folder) << c.path;
        EXPECT_STREQ(PathBuilder::fileNameOf(c.path), c.fileName) << c.path;
    }
}

TEST(PathBuilder, UserDataFolderFollowsTheEnvironment)
{
    // Expected rule: an absolute XDG_DATA_HOME wins, otherwise HOME plus .local/share is used
    // without doubling a trailing slash, and with neither variable set the result is empty.
    struct Case {
        const char* name;
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"data home set", "/data/home", "/home/p", "/data/home"},
        {"relative data home is ignored", "relative/dir", "/home/p", "/home/p/.local/share"},
        {"empty data home is ignored", "", "/home/p/", "/home/p/.local/share"},
        {"no data home", nullptr, "/home/p", "/home/p/.local/share"},
        {"no home at all", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Both ScopedEnv objects end with each iteration, restoring the variables before the next
        // case sets them.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_STREQ(PathBuilder::userDataHome().c_str(), c.expected) << c.name;
    }
}

TEST(PathBuilder, ProgramFolderHoldsTheRunningProgram)
{
    // The test program's own folder must be found, end in '/', and hold a readable file named
    // after the test program.
    const std::string folder = PathBuilder::programFolder().c_str();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(PathBuilder::isReadable((folder + "tolvik_data_tests").c_str())) << folder;
}

TEST(PathBuilder, ResourcesAreFoundBesideTheProgramOrWhereTheyWereInstalled)
{
    TempFolder temp;
    // A build tree, an installed game with its tool, and a program with no resources near it.
    for (const char* folder : {"build/res", "usr/share/tolvik", "usr/games", "usr/bin", "lone/res"})
        std::filesystem::create_directories(temp / folder);
    for (const char* list : {"build/res/res.xml", "usr/share/tolvik/res.xml", "lone/res/layout.xml"})
        writeFile(temp / list, "<res/>");
    const std::string installed = temp / "usr/share/tolvik/";
    // Expected search: a res folder beside the program that holds res.xml, otherwise the share
    // folder of the installed layout. An override wins even when its folder is absent and gets a
    // trailing slash, an empty override counts as none, and when no res.xml is found the res
    // folder beside the program is returned.
    struct Case {
        const char* name;
        std::string program;
        const char* override;
        std::string found;
    } cases[] = {
        {"build tree", temp / "build/", nullptr, temp / "build/res/"},
        {"installed game", temp / "usr/games/", nullptr, installed},
        {"installed tool", temp / "usr/bin/", "", installed},
        {"override wins", temp / "build/", installed.c_str(), installed},
        {"override of a folder that is not there", temp / "build/", "/no/such/folder", "/no/such/folder/"},
        {"nothing holds res.xml", temp / "lone/", nullptr, temp / "lone/res/"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PathBuilder::findResources(c.program.c_str(), c.override).c_str(), c.found.c_str())
            << c.name;
}

TEST(PathBuilder, ResourcesAreNeverLookedForInTheWorkingDirectoryByAccident)
{
    TempFolder temp;
    std::filesystem::create_directories(temp / "res");
    writeFile(temp / "res/res.xml", "<res/>");
    // getcwd with a null buffer and size 0 allocates the string, which is freed once the directory
    // has been restored.
    char* started = getcwd(nullptr, 0);
    ASSERT_NE(started, nullptr);
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    // The program's place unknown: the installed folder, a full path, not "res/" here.
    const std::string unknownPlace = PathBuilder::findResources("", nullptr).c_str();
    ASSERT_EQ(chdir(started), 0);
    free(started);
    // The result must be absolute and must not be the res folder in the current directory, even
    // though one holding res.xml was placed there.
    EXPECT_EQ(unknownPlace.front(), '/') << unknownPlace;
    EXPECT_NE(unknownPlace, temp / "res/");
    // A relative override is meant: it is taken from the starting directory and made whole.
    const std::string relative = PathBuilder::findResources("/opt/x/", "some/res").c_str();
    EXPECT_EQ(relative.front(), '/') << relative;
    EXPECT_TRUE(relative.ends_with("/some/res/")) << relative;
}

TEST(PathBuilder, EnsureFolderCreatesAllMissingParents)
{
    TempFolder temp;
    // The last component is taken as a file name: every folder above it is created, including
    // across a doubled slash, but the file itself is not.
    EXPECT_TRUE(PathBuilder::ensureFolder((temp / "a/b//c/file.dat").c_str()));
    EXPECT_TRUE(isFolder(temp / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(temp / "a/b/c/file.dat"));
    EXPECT_TRUE(PathBuilder::ensureFolder((temp / "a/b/c/").c_str())) << "existing folder";
    writeFile(temp / "plain", "x");
    // A regular file where a folder is needed makes the call fail.
    EXPECT_FALSE(PathBuilder::ensureFolder((temp / "plain/sub/file").c_str())) << "a file in the way";
}

TEST(PathBuilder, EnsureFolderTakesDotPathsFromTheStartingDirectory)
{
    TempFolder temp;
    char* started = getcwd(nullptr, 0);
    ASSERT_NE(started, nullptr);
    // The process id keeps this folder name apart from other runs in the same starting directory.
    const std::string name = "tolvik-ensure-" + std::to_string(getpid());
    EXPECT_TRUE(PathBuilder::ensureFolder(("./" + name + "/x/").c_str()));
    // Moving elsewhere afterwards changes nothing: the first working directory counts.
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    EXPECT_TRUE(PathBuilder::ensureFolder(("./" + name + "/y/").c_str()));
    ASSERT_EQ(chdir(started), 0);
    // Both folders were made under the starting directory and none under the temporary one. The
    // folder is then removed by hand because it lies outside the temporary folder.
    EXPECT_TRUE(isFolder(std::string(started) + "/" + name + "/y"));
    EXPECT_FALSE(std::filesystem::exists(temp / name));
    std::filesystem::remove_all(std::string(started) + "/" + name);
    free(started);
}

TEST(PathBuilder, ReadableMeansAnExistingReadableFile)
{
    TempFolder temp;
    writeFile(temp / "there", "x");
    EXPECT_TRUE(PathBuilder::isReadable((temp / "there").c_str()));
    EXPECT_FALSE(PathBuilder::isReadable((temp / "missing").c_str()));
    // A folder counts as not readable even though it exists.
    EXPECT_FALSE(PathBuilder::isReadable(temp.path().c_str())) << "a folder";
}

} // namespace
