// Leaderboard_Score: the 8-byte score of a table entry, read as the table's
// score type says (unsigned or signed integers, or a float in the low half),
// with the order each type ranks in. Plain value; any thread.
#pragma once

#include <cstdint>

namespace JX {

enum Leaderboard_ScoreType : uint32_t {
    Leaderboard_ScoreU32 = 0, // unsigned 32-bit in the low half, higher first
    Leaderboard_ScoreS64 = 1, // signed 64-bit, higher first
    Leaderboard_ScoreU64 = 2, // unsigned 64-bit, higher first
    Leaderboard_ScoreMoney = 3, // signed 64-bit, higher first
    Leaderboard_ScoreFloat = 4, // float in the low half, higher first
    Leaderboard_ScoreTime = 5, // float in the low half, lower first
};

struct Leaderboard_Score {
    uint64_t bits = 0;

    static Leaderboard_Score fromU64(uint64_t value) { return Leaderboard_Score {value}; }
    static Leaderboard_Score fromS64(int64_t value)
    {
        return Leaderboard_Score {static_cast<uint64_t>(value)};
    }
    static Leaderboard_Score fromFloat(float value);
    // A fixed score written in code: an unsigned 32-bit number for types 0 and 2,
    // a signed 32-bit number widened for 1 and 3, a float for 4 and 5.
    static Leaderboard_Score fromDefault(double value, uint32_t type);

    // A zero score is never stored or sent.
    bool isZero() const { return bits == 0; }
    uint32_t asU32() const { return static_cast<uint32_t>(bits); }
    int64_t asS64() const { return static_cast<int64_t>(bits); }
    float asFloat() const;
};

// Positive when a ranks ahead of b under the type's order, negative when behind,
// 0 when they are equal. Unknown types rank as unsigned 64-bit numbers.
int compareScores(Leaderboard_Score a, Leaderboard_Score b, uint32_t type);

} // namespace JX
