// ScoreCommand: one command of the game's score protocol (register, add,
// fetch) as decoded from its package: Base64 in the URL form, sealed under the
// query key, then "cmd=…&…&os=…&salt=…" with percent-escaped values. Value
// object; any thread.
#pragma once

#include "core/TString.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace JX {

enum class TimeRange { AllTime = 1, Week = 2, Day = 3 };

struct ScoreCommand {
    enum class Kind { Register, Add, Fetch };

    Kind kind = Kind::Fetch;
    std::string mail;
    std::string name;  // register
    std::string board; // add, fetch
    uint64_t score = 0; // add
    int start = 1;      // fetch: first rank
    int count = 25;     // fetch: rows
    TimeRange range = TimeRange::AllTime;
    std::string platform;
    uint32_t salt = 0;
};

// The longest package accepted, in characters of its Base64 text.
inline constexpr size_t maxPackageLength = 2048;
// The deepest rank a fetch may start at (a page may go deeper: maxPageRank).
inline constexpr int maxRank = 100;
inline constexpr int maxRowsPerFetch = 25;

// Decodes and checks a package; false with a short reason for anything that is
// not a well-formed command sealed under key.
bool decodeScorePackage(std::string_view package, const TString& key, ScoreCommand& out, std::string& reason);

// Checks the first-rank (at most highestFirst) and row-count values shared by fetches and pages.
bool parseRankWindow(
    const std::string* start, const std::string* count, int& firstRank, int& rows, int highestFirst = maxRank);
// "0", "1" → all time, "2" → week, "3" → day; absent → all time.
bool parseTimeRange(const std::string* text, TimeRange& out);

} // namespace JX
