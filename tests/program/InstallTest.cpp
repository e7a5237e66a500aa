// The game as an install puts it on a player's system: `cmake --install` of this build into a
// staging folder (DESTDIR, prefix /usr). Every file must be in its place and pass the
// desktop's and the manual's own checkers, and the installed game must play a script from a
// folder outside the source and build trees, finding its resources from its own installed
// place and never in the working directory.
#include "ScriptSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using script_test::runProgram;
using script_test::ScriptRun;

// The width and height in a PNG's header; 0 x 0 when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    const auto number = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<uint8_t>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class InstallTest : public script_test::ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        setenv("DESTDIR", (folder_ / "stage").c_str(), 1);
        const ScriptRun install
            = runProgram(TOLVIK_CMAKE, {"--install", TOLVIK_BUILD_DIR, "--prefix", "/usr"}, folder_);
        unsetenv("DESTDIR");
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        prefix_ = folder_ / "stage" / "usr";
        elsewhere_ = folder_ / "elsewhere";
        fs::create_directories(elsewhere_);
    }

    fs::path Installed(const std::string& path) const { return prefix_ / path; }
    // The installed resource folder as the programs name it: a full path ending in '/'.
    std::string ResourceFolder() const { return fs::canonical(Installed("share/tolvik")).string() + "/"; }

    fs::path prefix_;
    // A working directory outside the source and build trees.
    fs::path elsewhere_;
};

TEST_F(InstallTest, EveryFileIsInItsPlace)
{
    const struct Case {
        const char* path;
        bool program;
    } cases[] = {
        {"games/tolvik", true},
        {"bin/tolvik-tool", true},
        {"share/tolvik/res.xml", false},
        {"share/tolvik/fonts/DejaVuSans.ttf", false},
        {"share/tolvik/fonts/DejaVuSans-Bold.ttf", false},
        {"share/tolvik/fonts/DejaVu-copyright.txt", false},
        {"share/applications/tolvik.desktop", false},
        {"share/icons/hicolor/scalable/apps/tolvik.svg", false},
        {"share/man/man6/tolvik.6", false},
        {"share/man/man1/tolvik-tool.1", false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(fs::is_regular_file(Installed(c.path))) << c.path;
        EXPECT_EQ(access(Installed(c.path).c_str(), X_OK) == 0, c.program) << c.path;
    }
    // The whole resource folder of the repository, byte for byte.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TOLVIK_SOURCE_RES)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), TOLVIK_SOURCE_RES);
        EXPECT_EQ(
            script_test::readFile(Installed("share/tolvik") / relative), script_test::readFile(entry.path()))
            << relative;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const fs::path icon = Installed("share/icons/hicolor/" + side + "x" + side + "/apps/tolvik.png");
        EXPECT_EQ(pngSize(script_test::readFile(icon)), std::make_pair(size, size)) << icon;
    }
}

TEST_F(InstallTest, TheDesktopEntryAndTheManualPagesPassTheirCheckers)
{
    const ScriptRun desktop = runProgram(
        "desktop-file-validate", {Installed("share/applications/tolvik.desktop").string()}, folder_);
    EXPECT_EQ(desktop.exitCode, 0);
    EXPECT_EQ(desktop.out + desktop.err, "");

    // Each page names a place of this install, as its prefix says: the folder the resources
    // went to, or the server's config (in /etc for the prefix /usr).
    const struct Page {
        const char* path;
        const char* place;
    } pages[] = {
        {"man6/tolvik.6", "/usr/share/tolvik/"},
        {"man1/tolvik-tool.1", "/usr/share/tolvik/"},
        {"man1/tolvik-server.1", "/etc/tolvik-server/tolvik-server.conf"},
    };
    for (const Page& page : pages) {
        const fs::path file = Installed(std::string("share/man/") + page.path);
        // -ww: every warning groff knows; -z: check only.
        const ScriptRun groff = runProgram("groff", {"-man", "-ww", "-z", file.string()}, folder_);
        EXPECT_EQ(groff.exitCode, 0) << page.path;
        EXPECT_EQ(groff.err, "") << page.path;
        const std::string text = script_test::readFile(file);
        EXPECT_TRUE(contains(text, page.place)) << page.path;
        EXPECT_FALSE(contains(text, "@")) << page.path << ": a placeholder left unfilled";
    }
}

TEST_F(InstallTest, TheInstalledGamePlaysFromAnotherFolder)
{
    // A resource list in the working directory that would show nothing: it must not be read.
    script_test::writeFile(elsewhere_ / "res" / "res.xml", "<res/>\n");
    const ScriptRun run = PlayWith(Installed("games/tolvik"), elsewhere_,
        "until 10\nwait 1\nclick play\nwait 4\ngame\nscreens\n", {"--mode", "0"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<script_test::GameLine> lines = script_test::gameLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_TRUE(lines[0].table);
    EXPECT_EQ(lines[0].mode, 0);
    for (const std::string& card : lines[0].cards)
        EXPECT_NE(card, "--") << "a dealt table shows five cards: " << run.out;
    EXPECT_TRUE(contains(run.out, "screens 10\n")) << run.out;
    // The player's files went to the fresh data folder, nothing to the working directory.
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere_), fs::directory_iterator()), 1);
}

TEST_F(InstallTest, HelpAndVersionOfTheInstalledProgramsNameTheirFolders)
{
    const ScriptRun help = runProgram(Installed("games/tolvik").string(), {"--help"}, folder_, elsewhere_);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(contains(help.out, "Resources (read only): " + ResourceFolder() + "\n")) << help.out;
    EXPECT_TRUE(contains(help.out, "Player's files:        " + DataFolder().string() + "/\n")) << help.out;
    EXPECT_TRUE(contains(help.out, "TOLVIK_RES")) << help.out;

    const ScriptRun toolHelp
        = runProgram(Installed("bin/tolvik-tool").string(), {"--help"}, folder_, elsewhere_);
    EXPECT_EQ(toolHelp.exitCode, 0);
    EXPECT_TRUE(contains(toolHelp.out, ResourceFolder())) << toolHelp.out;

    const struct Case {
        const char* program;
        const char* line;
    } versions[] = {
        {"games/tolvik", "tolvik " TOLVIK_VERSION "\n"},
        {"bin/tolvik-tool", "tolvik-tool " TOLVIK_VERSION "\n"},
    };
    for (const Case& c : versions) {
        const ScriptRun version
            = runProgram(Installed(c.program).string(), {"--version"}, folder_, elsewhere_);
        EXPECT_EQ(version.exitCode, 0) << c.program;
        EXPECT_EQ(version.out, c.line);
    }
}

TEST_F(InstallTest, WithoutItsResourcesTheGameSaysWhereItLookedAndEnds)
{
    const fs::path empty = folder_ / "no-resources";
    fs::create_directories(empty);
    setenv("TOLVIK_RES", empty.c_str(), 1);
    const ScriptRun run = PlayWith(Installed("games/tolvik"), elsewhere_, "wait 1\n");
    unsetenv("TOLVIK_RES");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
        "tolvik: the game's resources are missing: no res.xml in " + fs::canonical(empty).string()
            + "/ (TOLVIK_RES names their folder)\n");
    EXPECT_FALSE(fs::exists(SettingsFile())) << "the game did not start, so it saved nothing";
}

} // namespace
