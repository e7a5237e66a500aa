/*
 * Checks the name hash and its variants: with a length limit, case-folded, stopping at a word end,
 * and stopping at a terminator. Also checks that engine-shaped names collide no more than a random
 * 32-bit hash would and that each output bit reacts to single input-bit changes.
 */
#include "core/NameHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace JX;

TEST(NameHash, EmptyNameIsTheStartValueAndValuesAreFixed)
{
    EXPECT_EQ(nameHash(""), 0x811C9DC5u);
    // A null name hashes like the empty one.
    EXPECT_EQ(nameHash(nullptr), 0x811C9DC5u);
    // Stored in data files: these values must never change.
    static_assert(nameHash("") == 0x811C9DC5u);
    // The static_asserts prove the hash is evaluated at compile time, and a zero limit is the same
    // as no limit.
    static_assert(nameHash("button") == nameHash("button", 0));
    EXPECT_NE(nameHash("a"), nameHash("b"));
}

TEST(NameHash, VariantsStopWhereTheyShould)
{
    struct Case {
        const char* name;
        uint32_t actual;
        uint32_t expected;
    };
    // A positive limit counts characters from the start. Zero, a negative limit or a limit past
    // the end hash the whole name. The word variant stops at whitespace or a byte of 0x80 and
    // above. The until variant stops at its terminator, at control bytes or at high bytes, but
    // keeps spaces.
    const Case cases[] = {
        {"limit", nameHash("layout_main", 6), nameHash("layout")},
        {"limit zero means none", nameHash("layout", 0), nameHash("layout")},
        {"negative limit means none", nameHash("layout", -3), nameHash("layout")},
        {"limit beyond the end", nameHash("ab", 10), nameHash("ab")},
        {"nocase folds letters", nameHashNoCase("Play_Click"), nameHashNoCase("PLAY_CLICK")},
        {"nocase with limit", nameHashNoCase("Playing", 4), nameHashNoCase("PLAY")},
        {"word stops at space", nameHashWord("play now"), nameHash("play")},
        {"word stops at tab", nameHashWord("play\tnow"), nameHash("play")},
        {"word stops at high byte", nameHashWord("caf\xC3\xA9"), nameHash("caf")},
        {"word with limit", nameHashWord("playing", 4), nameHash("play")},
        {"until stops at terminator", nameHashUntil("cash=100", 0, '='), nameHash("cash")},
        {"until stops at control", nameHashUntil("cash\n=", 0, '='), nameHash("cash")},
        {"until keeps spaces", nameHashUntil("a b=c", 0, '='), nameHash("a b")},
        {"until stops at high byte", nameHashUntil("ab\x80" "c", 0, '='), nameHash("ab")},
        {"until with limit", nameHashUntil("abcdef", 3, '='), nameHash("abc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // Only the nocase variant folds letters, so the plain hash must tell the cases apart.
    EXPECT_NE(nameHash("Play"), nameHash("PLAY"));
}

TEST(NameHash, GeneratedIdentifiersCollideNoMoreThanARandom32BitHash)
{
    // 200 000 names in the shapes the engine uses: layout variables, keys, resources.
    const char* stems[] = {"button", "play_click", "card", "aid_", "layout_", "txt_", "snd_", "bet"};
    const char* suffixes[] = {"", "_down", "_state", "_click", "_desc", ".png", "_x", "_y"};
    std::vector<uint32_t> hashes;
    char name[64];
    // Eight stems times eight suffixes times 3125 numbers gives 200000 names.
    for (const char* stem : stems)
        for (const char* suffix : suffixes)
            for (int i = 0; i < 3125; ++i) {
                std::snprintf(name, sizeof name, "%s%d%s", stem, i, suffix);
                hashes.push_back(nameHash(name));
            }
    std::sort(hashes.begin(), hashes.end());
    // After sorting, duplicates sit next to each other, so the total minus the unique count is the
    // number of collisions.
    const auto collisions = hashes.size() - static_cast<size_t>(std::unique(hashes.begin(), hashes.end()) - hashes.begin());
    // A random 32-bit function expects n^2 / 2^33 = 4.7 collisions here; allow a wide margin.
    EXPECT_LE(collisions, 20u);

    // Every bit of the result should flip about half the time when one input bit flips.
    int flips[32] = {};
    int trials = 0;
    for (int i = 0; i < 2000; ++i) {
        std::snprintf(name, sizeof name, "variable_%d", i);
        const uint32_t base = nameHash(name);
        for (int bit = 0; bit < 7; ++bit) {
            char changed[64];
            std::snprintf(changed, sizeof changed, "%s", name);
            // Flips one of the low seven bits of the first character. That makes 2000 names times
            // 7 bits, which is 14000 trials.
            changed[0] = static_cast<char>(changed[0] ^ (1 << bit));
            const uint32_t diff = base ^ nameHash(changed);
            for (int b = 0; b < 32; ++b)
                flips[b] += (diff >> b) & 1;
            ++trials;
        }
    }
    // Each output bit must change in 40 to 60 percent of the 14000 trials.
    for (int b = 0; b < 32; ++b) {
        const double share = static_cast<double>(flips[b]) / trials;
        EXPECT_GT(share, 0.4) << "output bit " << b;
        EXPECT_LT(share, 0.6) << "output bit " << b;
    }
}
