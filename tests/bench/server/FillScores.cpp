// tolvik_server_fill: prepares the score server's benchmark. Creates an SQLite
// score file through the server's own store (schema, players), fills it with
// random scores spread over the last year in one transaction, and writes the
// request targets the load tool sends: fetches and board pages of the three
// time ranges, and adds, each a package sealed as the game seals it. The
// server refuses a replayed package, so every add target is a fresh one.
#include "data/Base64.h"
#include "data/SealKey.h"
#include "data/SealedText.h"
#include "server/ScoreCommand.h"
#include "server/ScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int players = 1000;
// Distinct keys of the fetches and pages that miss the reply cache: every
// window of every time range.
constexpr int missKeys = 3 * JX::maxRank * JX::maxRowsPerFetch;
// Add targets per run of the load tool (it never sends one twice).
constexpr unsigned addsPerRun = 100000;
constexpr int connectionCounts[] = {1, 8, 64};
constexpr int64_t year = 365 * 86400;

std::string target(const std::string& command, unsigned salt)
{
    JX::TString text;
    text.format("%s&os=Linux&salt=%u", command.c_str(), salt);
    JX::seal(text, false, JX::TString(JX::SealKey::defaultQueryKey));
    return std::string("/ostrelscores.php?package=") + JX::base64UrlEncode(text.data(), text.length()).c_str();
}

std::string mailOf(int player)
{
    return "player" + std::to_string(player) + "@example.org";
}

bool fillScores(const std::string& path, long count, int64_t now)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool done = sqlite3_open(path.c_str(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
               "INSERT INTO scores (board, player, score_key, at, bucket) VALUES ('DORUREVARAR', ?1, ?2, ?3, ?4)", -1,
               &insert, nullptr)
            == SQLITE_OK;
    std::mt19937_64 random(42);
    for (long i = 0; done && i < count; ++i) {
        const int64_t at = now - static_cast<int64_t>(random() % year);
        sqlite3_bind_int64(insert, 1, static_cast<int64_t>(random() % players) + 1);
        sqlite3_bind_int64(insert, 2, JX::scoreKeyOf(random() % 10'000'000 + 1));
        sqlite3_bind_int64(insert, 3, at);
        sqlite3_bind_int64(insert, 4, at / JX::secondsPerBucket);
        done = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    done = done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// The store's own cost of a board page (no reply cache, no HTTP) at rank 1 and
// at rank 100 of each time range: the median of several reads, in ms.
bool printPageCosts(const std::string& path, int64_t now)
{
    std::string message;
    const auto store = JX::openScoreStore(path, message);
    if (!store)
        return false;
    constexpr int reads = 15;
    const char* names[] = {"all time", "last 7 days", "last day"};
    std::printf("| board read (store, no cache) | rank 1 ms | rank 100 ms |\n|---|---|---|\n");
    for (const JX::TimeRange range : {JX::TimeRange::AllTime, JX::TimeRange::Week, JX::TimeRange::Day}) {
        double medians[2] = {};
        for (int i = 0; i < 2; ++i) {
            std::vector<JX::ScoreRow> rows;
            if (!store->topScores({"DORUREVARAR", range, now, i * 99, 25}, rows)) // moves the range on first
                return false;
            std::vector<double> times;
            for (int k = 0; k < reads; ++k) {
                const auto start = std::chrono::steady_clock::now();
                store->topScores({"DORUREVARAR", range, now, i * 99, 25}, rows);
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            std::nth_element(times.begin(), times.begin() + reads / 2, times.end());
            medians[i] = times[reads / 2];
        }
        std::printf("| %s | %.3f | %.3f |\n", names[static_cast<int>(range) - 1], medians[0], medians[1]);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tolvik_server_fill DATABASE SCORES TARGET_FOLDER\n");
        return 2;
    }
    const std::string path = argv[1];
    const long count = std::atol(argv[2]);
    const std::string folder = argv[3];
    const auto now = static_cast<int64_t>(std::time(nullptr));

    std::string message;
    auto store = JX::openScoreStore(path, message);
    if (!store) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    for (int player = 1; player <= players; ++player)
        store->registerPlayer(mailOf(player), "Player " + std::to_string(player), UINT32_MAX, now);
    store.reset();
    if (!fillScores(path, count, now)) {
        std::fprintf(stderr, "filling %s failed\n", path.c_str());
        return 1;
    }

    if (!printPageCosts(path, now)) {
        std::fprintf(stderr, "reading %s failed\n", path.c_str());
        return 1;
    }

    std::ofstream fetches(folder + "/fetch.targets");
    for (int range = 1; range <= 3; ++range)
        fetches << target("cmd=xml&leaderboard=DORUREVARAR&start=1&count=25&timerange=" + std::to_string(range)
                       + "&mail=" + mailOf(1), static_cast<unsigned>(range))
                << '\n';
    std::ofstream pages(folder + "/page.targets");
    for (int range = 1; range <= 3; ++range)
        pages << "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&start=1&count=25&nav=1&timerange=" << range << '\n';
    // Thousands of distinct (range, first rank, count) keys: more than the reply
    // cache keeps, so nearly every one is read from the store.
    std::ofstream fetchMisses(folder + "/fetch-miss.targets");
    std::ofstream pageMisses(folder + "/page-miss.targets");
    for (int i = 0; i < missKeys; ++i) {
        const std::string window = "&start=" + std::to_string(1 + i % JX::maxRank) + "&count="
            + std::to_string(1 + i / JX::maxRank % JX::maxRowsPerFetch)
            + "&timerange=" + std::to_string(1 + i / (JX::maxRank * JX::maxRowsPerFetch));
        fetchMisses << target("cmd=xml&leaderboard=DORUREVARAR" + window + "&mail=" + mailOf(1), static_cast<unsigned>(10 + i))
                    << '\n';
        pageMisses << "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR&nav=1" << window << '\n';
    }
    std::mt19937 random(7);
    unsigned salt = 0;
    for (const int connections : connectionCounts) {
        std::ofstream adds(folder + "/add-" + std::to_string(connections) + ".targets");
        for (unsigned i = 0; i < addsPerRun; ++i, ++salt)
            adds << target("cmd=add&leaderboard=DORUREVARAR&score=" + std::to_string(random() % 10'000'000 + 1)
                        + "&mail=" + mailOf(static_cast<int>(salt % players) + 1), salt)
                 << '\n';
    }
    std::printf("filled %s with %ld scores of %d players\n", path.c_str(), count, players);
    return 0;
}
