// The board page as a browser shows it: headless Chromium loads it from the
// running server; the test reads the rendered rows and keeps screenshots of a
// desktop and a phone window under tests/output/server.
#include "support/HttpClient.h"
#include "support/ServerProcess.h"

#include "support/TempFolder.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

// SetUp and the layout test below check that this fixed path exists and skip when it does not.
constexpr const char* chromium = "/usr/bin/chromium";

// Runs Chromium on url with a fresh profile; its standard output.
std::string runChromium(const std::string& url, const std::string& mode)
{
    // Each call gets a new profile folder, so no cache or state carries over from an earlier run.
    // timeout ends Chromium after 90 seconds, and standard error is discarded.
    TempFolder profile;
    const std::string command = std::string("timeout 90 ") + chromium
        + " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
          " --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="
        + profile.path() + " " + mode + " '" + url + "' 2>/dev/null";
    std::string out;
    // If the pipe cannot be opened, the output is empty, and the callers' checks then fail on it.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, read);
        pclose(pipe);
    }
    return out;
}

class BoardPageBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(chromium))
            GTEST_SKIP() << "Chromium is not installed (Debian package chromium); the board page is not checked in a browser";
        // A port of zero or less means the server did not come up. Its first line of output is
        // shown.
        ASSERT_GT(server_.port(), 0) << server_.firstLine();
        const struct {
            const char* mail;
            const char* name; // percent-escaped, as the game sends it
            const char* score;
        } players[] = {
            {"ann@example.org", "Ann", "125000"},
            {"bob@example.org", "<script>alert(1)</script> %26 Bob", "98000"},
            {"kai@example.org", "Kåre Ødegård", "98000"},
            // The widest score the server accepts must leave room for the date on a phone.
            {"max@example.org", "Maximilian Weißenbühler", "18446744073709551615"},
        };
        // The salt goes up by one for each request, so no two packages are built with the same
        // salt.
        unsigned salt = 1;
        for (const auto& player : players) {
            // Each player is registered before their score is added, and both requests must answer
            // 200.
            ASSERT_EQ(get(queryTarget(packageOf(std::string("cmd=register&mail=") + player.mail + "&name=" + player.name, salt++))), 200);
            ASSERT_EQ(get(queryTarget(packageOf(std::string("cmd=add&leaderboard=DORUREVARAR&score=") + player.score
                + "&mail=" + player.mail, salt++))), 200);
        }
    }

    int get(const std::string& target)
    {
        return httpGet(server_.port(), target).status;
    }

    std::string pageUrl(const char* style) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.port())
            + "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&start=1&count=25&nav=1&css=" + style;
    }

    TempFolder folder_;
    // folder_ is declared first, so it is built before the server opens the database inside it and
    // removed only after the server is gone.
    ServerProcess server_{{"--database", folder_ / "scores.sqlite"}};
};

TEST_F(BoardPageBrowserTest, RendersRankedRowsWithEscapedNames)
{
    const std::string dom = runChromium(pageUrl("felt"), "--dump-dom");
    ASSERT_NE(dom.find("<table>"), std::string::npos) << dom;
    // The regex captures rank, name and score. The score's digits are grouped with dots and
    // followed by a non-breaking space, either as the entity or as raw bytes. The lazy name group
    // stops at the date span.
    static const std::regex row(
        R"(<tr><td class="rank">(\d+)</td><td class="name">(.*?)<span class="when">\d{4}-\d\d-\d\d</span></td><td class="score">([\d.]+)(?:&nbsp;|\xC2\xA0)\$</td><td class="date">\d{4}-\d\d-\d\d</td></tr>)");
    std::vector<std::string> rows;
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back((*it)[1].str() + "|" + (*it)[2].str() + "|" + (*it)[3].str());
    // The largest 64-bit value ranks first. The names show the server's escaping: <, > and &
    // become entities, and %26 arrives as &.
    const std::vector<std::string> expected = {
        "1|Maximilian Weißenbühler|18.446.744.073.709.551.615",
        "2|Ann|125.000",
        "3|&lt;script&gt;alert(1)&lt;/script&gt; &amp; Bob|98.000",
        "4|Kåre Ødegård|98.000",
    };
    EXPECT_EQ(rows, expected) << dom;
    EXPECT_EQ(dom.find("<script>"), std::string::npos) << "a name became markup";
    EXPECT_EQ(dom.find("@example.org"), std::string::npos) << "a mail address was shown";
}

TEST_F(BoardPageBrowserTest, KeepsScreenshotsOfDesktopAndPhone)
{
    const std::filesystem::path output = std::filesystem::path(TOLVIK_TEST_OUTPUT);
    std::filesystem::create_directories(output);
    const struct {
        const char* file;
        const char* size;
        const char* style;
    } shots[] = {
        {"board-desktop.png", "1280,720", "felt"},
        {"board-phone.png", "390,780", "ivory"},
    };
    for (const auto& shot : shots) {
        const std::filesystem::path file = output / shot.file;
        // The old file is removed first, so the existence check proves that this run wrote the
        // screenshot. The size floor of 2000 bytes rejects a near-empty file.
        std::filesystem::remove(file);
        runChromium(pageUrl(shot.style), std::string("--window-size=") + shot.size + " --screenshot=" + file.string());
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 2000u) << file;
    }
}

// The widths of a phone and a desktop, measured by puppeteer-core (from the
// npm registry, installed once into the build folder) driving Debian's Chromium.
TEST(BoardPageLayout, EveryRowFitsItsCellsAtPhoneAndDesktopWidths)
{
    // The test is skipped unless Chromium, node and npm are all present.
    if (!std::filesystem::exists(chromium) || std::system("command -v node >/dev/null && command -v npm >/dev/null") != 0)
        GTEST_SKIP() << "Chromium, node or npm is missing; the board page's layout is not measured";
    const std::filesystem::path tools = std::filesystem::path(TOLVIK_TEST_OUTPUT) / "browser";
    std::filesystem::create_directories(tools);
    // The script and lock files are copied over every run, so edits to the sources take effect.
    // npm ci then runs only while puppeteer-core is not yet installed in the build folder.
    for (const char* file : {"package.json", "package-lock.json", "board-layout.mjs"})
        std::filesystem::copy_file(std::filesystem::path(TOLVIK_BROWSER_SOURCE) / file, tools / file,
            std::filesystem::copy_options::overwrite_existing);
    if (!std::filesystem::exists(tools / "node_modules" / "puppeteer-core")) {
        ASSERT_EQ(std::system(("cd '" + tools.string() + "' && npm ci --no-audit --no-fund --silent").c_str()), 0)
            << "cannot install puppeteer-core";
    }

    // Rows the server no longer takes but older databases hold, written to the store directly.
    TempFolder folder;
    {
        std::string message;
        auto store = JX::SqliteScoreStore::open(folder / "scores.sqlite", message);
        ASSERT_TRUE(store) << message;
        std::string accents = "A";
        // This name is one letter followed by 30 copies of a combining accent.
        for (int i = 0; i < 30; ++i)
            accents += "\u0301";
        // The four names are 64 W's, only spaces, the stacked accents, and a short name. Each is
        // paired with the score at the same index; the first score is the largest 64-bit value.
        const std::string names[] = {std::string(64, 'W'), "   ", accents, "Ann"};
        const uint64_t scores[] = {18446744073709551615u, 99999999999999u, 1234567, 1000};
        for (size_t i = 0; i < std::size(names); ++i) {
            const std::string mail = "p" + std::to_string(i) + "@example.org";
            ASSERT_EQ(store->registerPlayer(mail, names[i], 1, 1700000000), JX::ScoreStore::RegisterResult::Registered);
            ASSERT_EQ(store->addScore("DORUREVARAR", scores[i], mail, 2, 1700000000), JX::ScoreStore::AddResult::Added);
        }
    }
    // The braces close the store before the server opens the same database file.
    ServerProcess server({"--database", folder / "scores.sqlite"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port())
        + "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&nav=1";
    // The script gets the page, the output folder and the two widths, 390 and 1280. Standard error
    // is merged into the output so any failure text reaches the messages.
    const std::string command = "cd '" + tools.string() + "' && timeout 120 node board-layout.mjs '" + url + "' '"
        + std::string(TOLVIK_TEST_OUTPUT) + "' 390 1280 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, read);
        // pclose gives the command's exit status, and anything but 0 fails the test.
        EXPECT_EQ(pclose(pipe), 0) << out;
    }
    // The script must report all four stored rows as fitting at each width, and print no fault
    // anywhere.
    EXPECT_NE(out.find("ok 390 4 rows"), std::string::npos) << out;
    EXPECT_NE(out.find("ok 1280 4 rows"), std::string::npos) << out;
    EXPECT_EQ(out.find("fault"), std::string::npos) << out;
}

} // namespace
