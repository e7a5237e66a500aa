// The Debian packages of this build, "tolvik" and "tolvik-server", as a player and an
// operator get them: made by CPack as `make deb` makes them (the fixture tolvik_packages,
// with a faster compression) and unpacked into a scratch root as dpkg would install them.
// Their files and control fields, lintian, the AppStream metadata, the service unit under
// systemd's own checks, and the installed game and server run from that root.
#include "ScriptSupport.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using script_test::runProgram;
using script_test::ScriptRun;

// The fixture's folder holds the built packages under "debs" and their unpacked tree under "root";
// the tests that check installed files or run installed programs read from that root.
const fs::path packages = TOLVIK_PACKAGES;
const fs::path root = packages / "root";
// These names are both the prefixes of the package files in debOf and the values expected in each
// package's Package field.
const std::string game = "tolvik";
const std::string server = "tolvik-server";

// The package file of that name in the fixture's folder.
fs::path debOf(const std::string& package)
{
    // The file name follows Debian's package_version_architecture.deb form; for "tolvik" this
    // gives debs/tolvik_<TOLVIK_VERSION>_amd64.deb, so only amd64 builds are looked for.
    return packages / "debs" / (package + "_" + TOLVIK_VERSION + "_amd64.deb");
}

bool contains(const std::string& text, const std::string& part)
{
    // A plain substring test: an empty part always counts as contained.
    return text.find(part) != std::string::npos;
}

class PackageTest : public script_test::ScriptTest {
protected:
    ScriptRun Command(const std::string& program, const std::vector<std::string>& arguments) const
    {
        return runProgram(program, arguments, folder_);
    }

    // The paths a package installs (files and links; "/usr/bin/tolvik-tool"), from its listing.
    std::set<std::string> FilesOf(const std::string& package) const
    {
        // dpkg-deb --contents prints a tar-style long listing, one entry per line, with the mode
        // string first and the path after " ./".
        const ScriptRun listing = Command("dpkg-deb", {"--contents", debOf(package).string()});
        EXPECT_EQ(listing.exitCode, 0) << listing.err;
        std::set<std::string> files;
        std::istringstream lines(listing.out);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t path = line.find(" ./");
            // Entries whose mode starts with 'd' are folders and are skipped; an empty line has
            // line[0] == '\0', passes that test and is then dropped because it has no " ./".
            if (line[0] != 'd' && path != std::string::npos)
                files.insert(line.substr(path + 2, line.find(" -> ") - path - 2));
        }
        return files;
    }

    std::string Field(const std::string& package, const std::string& name) const
    {
        const ScriptRun field = Command("dpkg-deb", {"--field", debOf(package).string(), name});
        EXPECT_EQ(field.exitCode, 0) << field.err;
        // Drops the newlines dpkg-deb prints after the value; if the output is only newlines,
        // find_last_not_of gives npos, npos + 1 wraps to 0, and the result is "".
        return field.out.substr(0, field.out.find_last_not_of('\n') + 1);
    }
};

TEST_F(PackageTest, EachPackageHoldsItsFilesWhereDebianKeepsThem)
{
    const std::set<std::string> gameFiles = FilesOf(game);
    const std::set<std::string> serverFiles = FilesOf(server);
    // A set holds each path at most once, so a count of 1 means the path is present.
    for (const char* path : {"/usr/games/tolvik", "/usr/bin/tolvik-tool", "/usr/share/tolvik/res.xml",
             "/usr/share/tolvik/fonts/DejaVuSans.ttf", "/usr/share/applications/tolvik.desktop",
             "/usr/share/icons/hicolor/48x48/apps/tolvik.png", "/usr/share/icons/hicolor/scalable/apps/tolvik.svg",
             "/usr/share/metainfo/" TOLVIK_APPSTREAM_ID ".metainfo.xml", "/usr/share/man/man6/tolvik.6.gz",
             "/usr/share/man/man1/tolvik-tool.1.gz", "/usr/share/doc/tolvik/scripting.md",
             "/usr/share/doc/tolvik/copyright", "/usr/share/doc/tolvik/changelog.gz"})
        EXPECT_EQ(gameFiles.count(path), 1u) << path;
    // The whole resource folder of the repository.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TOLVIK_SOURCE_RES))
        if (entry.is_regular_file()) {
            // Maps each regular file of the source res folder to its installed path, e.g.
            // fonts/DejaVuSans.ttf to /usr/share/tolvik/fonts/DejaVuSans.ttf; folders and links
            // are not checked.
            const std::string path = "/usr/share/tolvik/" + fs::relative(entry.path(), TOLVIK_SOURCE_RES).string();
            EXPECT_EQ(gameFiles.count(path), 1u) << path;
        }
    // The game's files stay in its own places and those the desktop reads.
    const std::regex gamePlaces("/usr/(games/tolvik|bin/tolvik-tool|share/(tolvik|doc/tolvik)/.+"
                                "|share/applications/tolvik\\.desktop|share/icons/hicolor/.+/apps/tolvik\\.(png|svg)"
                                "|share/metainfo/.+\\.metainfo\\.xml|share/man/man(6/tolvik\\.6|1/tolvik-tool\\.1)\\.gz)");
    // regex_match must match the whole path, so a file in any other place fails, even one
    // elsewhere under /usr/share.
    for (const std::string& path : gameFiles)
        EXPECT_TRUE(std::regex_match(path, gamePlaces)) << path;

    // The whole set is compared, so a missing file or any extra one fails.
    EXPECT_EQ(serverFiles,
        (std::set<std::string>{"/usr/bin/tolvik-server", "/etc/tolvik-server/tolvik-server.conf",
            "/lib/systemd/system/tolvik-server.service", "/usr/share/man/man1/tolvik-server.1.gz",
            "/usr/share/doc/tolvik-server/copyright", "/usr/share/doc/tolvik-server/changelog.gz"}));

    // The config is the operator's (kept across upgrades) and may hold a password.
    const ScriptRun conffiles = Command("dpkg-deb", {"--info", debOf(server).string(), "conffiles"});
    // An exact match: the config is the package's only conffile.
    EXPECT_EQ(conffiles.out, "/etc/tolvik-server/tolvik-server.conf\n");
    // The maintainer scripts are shell scripts sh can read.
    const fs::path control = folder_ / "control";
    // --control extracts the control archive, including the maintainer scripts, into that folder.
    ASSERT_EQ(Command("dpkg-deb", {"--control", debOf(server).string(), control.string()}).exitCode, 0);
    for (const char* script : {"postinst", "prerm", "postrm"}) {
        // sh -n parses a script without running it; the executable bit is checked separately.
        const ScriptRun check = Command("sh", {"-n", (control / script).string()});
        EXPECT_EQ(check.exitCode, 0) << script << ": " << check.err;
        EXPECT_EQ(access((control / script).c_str(), X_OK), 0) << script;
    }
    struct stat config {};
    ASSERT_EQ(stat((root / "etc/tolvik-server/tolvik-server.conf").c_str(), &config), 0);
    // Masking with 07777 drops the file type but keeps the setuid, setgid and sticky bits, so
    // those must be clear too; 0600 leaves the file readable and writable by its owner only.
    EXPECT_EQ(config.st_mode & 07777, 0600u);
}

TEST_F(PackageTest, TheControlFieldsCarryTheVersionAndTheLibrariesTheProgramsLink)
{
    const struct Case {
        // A reference to the file-scope names, which outlive the cases.
        const std::string& package;
        const char* section;
        // The trailing space means the name must end there, as it does before a version such as
        // "(>= 2.34)", so a longer package name that starts with it does not count.
        std::vector<const char*> libraries;
    } cases[] = {
        {game, "games", {"libc6 ", "libsdl2-2.0-0 ", "libopenal1 ", "libfreetype6 ", "libcurl4 ", "libvorbisfile3 "}},
        {server, "net", {"libc6 ", "libmicrohttpd12 ", "libsqlite3-0 ", "libpq5"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Field(c.package, "Package"), c.package);
        EXPECT_EQ(Field(c.package, "Version"), TOLVIK_VERSION);
        EXPECT_EQ(Field(c.package, "Section"), c.section);
        const std::string depends = Field(c.package, "Depends");
        for (const char* library : c.libraries)
            EXPECT_TRUE(contains(depends, library)) << c.package << " depends on " << depends;
    }
    // The server links nothing of the game's window, drawing or sound.
    EXPECT_FALSE(contains(Field(server, "Depends"), "libsdl2")) << Field(server, "Depends");
}

TEST_F(PackageTest, LintianFindsNoErrorAndNoWarningButTheExplainedOnes)
{
    // Each of these is explained in docs/packaging.md.
    const ScriptRun lintian = Command("lintian",
        {"--fail-on", "error,warning", "--suppress-tags",
            "duplicate-font-file,non-standard-file-perm,package-section-games-but-has-usr-bin", debOf(game).string(),
            debOf(server).string()});
    // --fail-on makes lintian exit nonzero on any error or warning not suppressed.
    EXPECT_EQ(lintian.exitCode, 0) << lintian.out << lintian.err;
    // std::regex::multiline lets ^ match at the start of each line, so any E: or W: line in the
    // output fails the test.
    EXPECT_FALSE(std::regex_search(lintian.out, std::regex("^[EW]: ", std::regex::multiline))) << lintian.out;
}

TEST_F(PackageTest, TheMetadataValidatesAndNamesTheCommittedScreenshots)
{
    // The installed copy of the metadata, taken from the unpacked root.
    const fs::path metainfo = root / "usr/share/metainfo" / (TOLVIK_APPSTREAM_ID ".metainfo.xml");
    const ScriptRun validate = Command("appstreamcli", {"validate", "--no-net", "--pedantic", metainfo.string()});
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    EXPECT_TRUE(contains(validate.out, "Validation was successful")) << validate.out;
    // Pedantic findings do not fail validation, so they are looked for in the text.
    EXPECT_FALSE(contains(validate.out, "pedantic:")) << validate.out;

    const std::string text = script_test::readFile(metainfo);
    EXPECT_TRUE(contains(text, "<release version=\"" TOLVIK_VERSION "\"")) << text;
    // The capture is the file name after the last slash of each image URL, e.g.
    // ".../screenshots/table.png" gives "table.png".
    const std::regex image("<image>[^<]*/([^/<]+\\.png)</image>");
    int screenshots = 0;
    // The count rises in the loop's increment, so after the loop it equals the number of image
    // elements; the ASSERT inside ends the test at the first picture that cannot be read.
    for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it, ++screenshots) {
        JX::Image picture;
        // Each named picture must exist in dist/screenshots beside the res folder of the source
        // tree.
        const fs::path file = fs::path(TOLVIK_SOURCE_RES).parent_path() / "dist/screenshots" / (*it)[1].str();
        ASSERT_TRUE(script_test::readPicture(file.string(), picture)) << file;
        EXPECT_EQ(picture.width, 960) << file;
        EXPECT_EQ(picture.height, 640) << file;
    }
    EXPECT_EQ(screenshots, 3);
}

TEST_F(PackageTest, TheServiceUnitPassesSystemdsChecksAndIsLockedDown)
{
    // A system root as on a Debian machine: the host's units beside the server's package.
    const fs::path system = folder_ / "system";
    // -x unpacks only the file tree; no maintainer script runs.
    ASSERT_EQ(Command("dpkg-deb", {"-x", debOf(server).string(), system.string()}).exitCode, 0);
    // skip_existing keeps the package's own files where the host has the same path, and
    // copy_symlinks copies alias links as links instead of following them.
    fs::copy("/lib/systemd/system", system / "lib/systemd/system",
        fs::copy_options::recursive | fs::copy_options::skip_existing | fs::copy_options::copy_symlinks);
    // Man page lookups made during verify then search the unpacked package's pages.
    setenv("MANPATH", (system / "usr/share/man").c_str(), 1);
    const ScriptRun verify
        = Command("systemd-analyze", {"verify", "--root=" + system.string(), "tolvik-server.service"});
    // Unset at once so the later commands of this process do not inherit it.
    unsetenv("MANPATH");
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    // Any message at all fails the test, even when the exit code is 0.
    EXPECT_EQ(verify.out + verify.err, "");

    // --offline=yes judges the unit file under the given root rather than a running service.
    const ScriptRun security = Command("systemd-analyze",
        {"security", "--offline=yes", "--no-pager", "--root=" + system.string(), "tolvik-server.service"});
    EXPECT_EQ(security.exitCode, 0) << security.err;
    std::smatch level;
    // The captures are the score and its band word, e.g. "...: 1.2 OK" gives 1.2 and OK.
    ASSERT_TRUE(std::regex_search(security.out, level,
        std::regex("Overall exposure level for tolvik-server\\.service: ([0-9.]+) (\\w+)")))
        << security.out;
    // systemd's bands: below 5 is "OK", below 1 "SAFE"; this unit stays near the safe end.
    EXPECT_LE(std::stod(level[1]), 1.5) << level[0];
    // Printed so that the score shows in the test's output on every run.
    std::cout << level[0] << "\n";

    const std::string unit = script_test::readFile(system / "lib/systemd/system/tolvik-server.service");
    // Each entry ends in a newline, so a longer value that begins with the same text does not
    // count.
    for (const char* line : {"DynamicUser=yes\n", "StateDirectory=tolvik-server\n", "ProtectSystem=strict\n",
             "NoNewPrivileges=yes\n", "Restart=on-failure\n", "Type=notify\n", "WatchdogSec=30s\n",
             "StartLimitIntervalSec=0\n",
             "ExecStart=/usr/bin/tolvik-server --config ${CREDENTIALS_DIRECTORY}/tolvik-server.conf\n",
             "LoadCredential=tolvik-server.conf:/etc/tolvik-server/tolvik-server.conf\n"})
        EXPECT_TRUE(contains(unit, line)) << line;
}

TEST_F(PackageTest, TheInstalledGamePlaysAScript)
{
    // An empty folder outside the unpacked tree, passed to PlayWith.
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directories(elsewhere);
    // The script waits for screen 10, deals with play, then prints one game line and the screen
    // stack.
    const ScriptRun run = PlayWith((root / "usr/games/tolvik").string(), elsewhere,
        "until 10\nwait 1\nclick play\nwait 4\ngame\nscreens\n", {"--mode", "0", "--show-every", "4"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<script_test::GameLine> lines = script_test::gameLines(run.out);
    // The script has exactly one "game" command, so exactly one game line is expected.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_TRUE(lines[0].table);
    for (const std::string& card : lines[0].cards)
        EXPECT_NE(card, "--") << "a dealt table shows five cards: " << run.out;
    EXPECT_TRUE(contains(run.out, "screens 10\n")) << run.out;

    const ScriptRun help = Command((root / "usr/games/tolvik").string(), {"--help"});
    // canonical resolves links and relative parts, so the path compared is the one the game
    // prints, with its trailing slash.
    EXPECT_TRUE(contains(help.out, fs::canonical(root / "usr/share/tolvik").string() + "/\n")) << help.out;
}

TEST_F(PackageTest, TheInstalledServerWithItsConfigAnswersTheInstalledTool)
{
    // The package's config as it comes; the address and the file are the test's own.
    const ServerProcess running({"--config", (root / "etc/tolvik-server/tolvik-server.conf").string(), "--database",
        (folder_ / "scores.sqlite").string()});
    // A port of 0 or less means the server did not start; its first output line shows why.
    ASSERT_GT(running.port(), 0) << running.firstLine();
    const std::string host = "127.0.0.1:" + std::to_string(running.port());
    const std::string tool = (root / "usr/bin/tolvik-tool").string();

    // The tool sends the raw query; the mail is percent-encoded, with %40 for "@".
    const ScriptRun signUp = Command(tool, {"query", "--host", host, "cmd=register&mail=ann%40example.org&name=Ann"});
    EXPECT_EQ(signUp.exitCode, 0) << signUp.err;
    EXPECT_TRUE(contains(signUp.out, "<player value=\"Ann\"/>")) << signUp.out;
    const ScriptRun add
        = Command(tool, {"query", "--host", host, "cmd=add&leaderboard=DORUREVARAR&score=1500&mail=ann%40example.org"});
    EXPECT_EQ(add.exitCode, 0) << add.err;
    const ScriptRun fetch = Command(tool,
        {"query", "--host", host, "cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=1&mail=ann%40example.org"});
    EXPECT_EQ(fetch.exitCode, 0) << fetch.err;
    // In a fresh database Ann is the only player, so her 1500 is rank 1.
    EXPECT_TRUE(contains(fetch.out, "<rank value=\"1\"/><score value=\"1500\"/>")) << fetch.out;
    EXPECT_TRUE(contains(fetch.out, "<name value=\"Ann\"/>")) << fetch.out;
}

} // namespace
