/*
 * Packs scores into and out of the 8-byte field and ranks two scores by their table's type.
 * Integer types compare the bits as unsigned 32-bit or signed 64-bit numbers; float types read the
 * low 32 bits as a float and rank NaN last.
 */
#include "online/Leaderboard_Score.h"

#include <cmath>
#include <cstring>

namespace JX {

namespace {

template <typename T> int compareAscending(T a, T b)
{
    // Gives 1, 0 or -1 without subtracting, so large values cannot overflow the int result; a=5,
    // b=3 gives 1-0 = 1.
    return (a > b) - (a < b);
}

// Floats from files or replies may be NaN; it ranks behind every number and
// equal to itself, so the order stays a strict weak ordering for sorting.
int compareFloats(float a, float b, bool lowerFirst)
{
    const bool aNumber = !std::isnan(a);
    const bool bNumber = !std::isnan(b);
    // When exactly one side is NaN, the number side (true) compares above false and ranks ahead;
    // two NaNs give false against false, so 0.
    if (aNumber != bNumber || !aNumber)
        return compareAscending(aNumber, bNumber);
    // Time scores swap the arguments so the lower value ranks ahead: 12.5 against 14.0 gives a
    // positive result.
    return lowerFirst ? compareAscending(b, a) : compareAscending(a, b);
}

} // namespace

Leaderboard_Score Leaderboard_Score::fromFloat(float value)
{
    uint32_t low = 0;
    // Copies the float's bit pattern into the low 32 bits; the high half stays zero.
    std::memcpy(&low, &value, sizeof low);
    return Leaderboard_Score {low};
}

Leaderboard_Score Leaderboard_Score::fromDefault(double value, uint32_t type)
{
    switch (type) {
    case Leaderboard_ScoreU32:
    case Leaderboard_ScoreU64:
        return fromU64(static_cast<uint32_t>(value));
    case Leaderboard_ScoreS64:
    case Leaderboard_ScoreMoney:
        // Cast to 32 bits first, then widened with its sign by fromS64, so -1 becomes a value with
        // all 64 bits set.
        return fromS64(static_cast<int32_t>(value));
    case Leaderboard_ScoreFloat:
    case Leaderboard_ScoreTime:
        return fromFloat(static_cast<float>(value));
    default:
        return fromU64(static_cast<uint64_t>(value));
    }
}

float Leaderboard_Score::asFloat() const
{
    const uint32_t low = asU32();
    float value = 0.0f;
    std::memcpy(&value, &low, sizeof value);
    return value;
}

int compareScores(Leaderboard_Score a, Leaderboard_Score b, uint32_t type)
{
    switch (type) {
    case Leaderboard_ScoreU32:
        return compareAscending(a.asU32(), b.asU32());
    case Leaderboard_ScoreS64:
    case Leaderboard_ScoreMoney:
        return compareAscending(a.asS64(), b.asS64());
    case Leaderboard_ScoreFloat:
        return compareFloats(a.asFloat(), b.asFloat(), false);
    case Leaderboard_ScoreTime:
        return compareFloats(a.asFloat(), b.asFloat(), true);
    default:
        return compareAscending(a.bits, b.bits);
    }
}

} // namespace JX
