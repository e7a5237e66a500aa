/*
 * Checks assist_poker_deal, which may rewrite the targets of the five reels after a luck check
 * whose odds are 0.3 × frustometer. At the deal a pass turns all five targets into lucky cards and
 * halves the frustometer. At the last draw a pass puts a card of another suit, pairing the first
 * held high card, at the first position whose rank is still available, and multiplies the
 * frustometer by 0.6. Tests pick seeds by replaying the check's first float, then compare target
 * names and any random numbers drawn.
 */
#include "game/rules/PokerLuck.h"

#include "CardNotation.h"
#include "GameplayTestSupport.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace Tolvik {
namespace {

using test::card;

// The values of draws_left at each stage of a hand.
constexpr unsigned at_deal = 2;
constexpr unsigned at_first_draw = 1;
constexpr unsigned at_last_draw = 0;

class PokerLuckTest : public test::GameplayFixture {
protected:
    // 1000 is the cash the luck tests treat as an ordinary player, so the rich rule does not
    // silence the luck.
    PokerLuckTest() { game().cash = 1000; }

    // Reads five space-separated card names into the reel targets, left to right.
    void set_targets(const std::string& names)
    {
        std::istringstream in(names);
        for (Slot& reel : reels) {
            std::string name;
            in >> name;
            reel.target() = card(name.c_str());
        }
    }

    // The rank is used as a direct index into the string, so an ace is 14 and a lucky card 15.
    // Suit index 4 prints '*', and a blank prints "--".
    std::string targets() const
    {
        std::string names;
        for (const Slot& reel : reels) {
            const Card& c = reel.target();
            names += names.empty() ? "" : " ";
            names += "-123456789TJQKAL"[c.rank];
            names += c.is_blank() ? '-' : "cshd*"[c.suit];
        }
        return names;
    }

    // A seed whose first random float lets a luck check of chance × frustometer pass (or fail).
    static uint32_t seed_where_luck(bool passes, float odds)
    {
        // Tries seeds from 1 upward until the first float falls on the asked side of odds. This
        // leaves the generator seeded, so callers seed it again with the result.
        for (uint32_t seed = 1;; ++seed) {
            JX::seed(seed);
            if ((odds > JX::random_float()) == passes)
                return seed;
        }
    }

    bool assist(unsigned held, unsigned draws_left, bool was_winning = false)
    {
        return assist_poker_deal(controller, reels, held, draws_left, was_winning);
    }

    std::array<Slot, 5> reels;
};

// Held positions do not matter at the deal: even with 0b00101 held, all five become lucky cards.
TEST_F(PokerLuckTest, AFrustratedDealTurnsAllFiveLucky)
{
    set_targets("2c 7d 9h Js 4c");
    game().frustometer = 0.9f;
    JX::seed(seed_where_luck(true, 0.9f * 0.3f));
    EXPECT_TRUE(assist(0b00101, at_deal));
    EXPECT_EQ(targets(), "L* L* L* L* L*");
    EXPECT_FLOAT_EQ(game().frustometer, 0.45f);
}

TEST_F(PokerLuckTest, NoLuckLeavesTheCards)
{
    const struct Case {
        const char* name;
        float frustometer;
        unsigned draws_left;
        bool was_winning;
        const char* cards;
        bool luck_drawn;
    } cases[] = {
        {"fresh game at the deal", 0.1f, at_deal, false, "2c 7d 9h Js 4c", false},
        {"fresh game at the last draw", 0.1f, at_last_draw, false, "2c 7d 9h Js 4c", false},
        {"the first draw gets none", 1.0f, at_first_draw, false, "2c 7d 9h Js 4c", false},
        {"a winning hand gets none", 1.0f, at_deal, true, "2c 7d 9h Js 4c", false},
        {"a lucky card on the table", 1.0f, at_last_draw, false, "2c L* 9h Js 4c", false},
        {"the check fails", 0.9f, at_deal, false, "2c 7d 9h Js 4c", true},
    };
    for (const Case& c : cases) {
        set_targets(c.cards);
        game().frustometer = c.frustometer;
        // A failing seed is chosen in every case, so any case that returns false for a reason
        // other than the check shows that no check was made at all.
        const uint32_t seed = seed_where_luck(false, c.frustometer * 0.3f);
        JX::seed(seed);
        EXPECT_FALSE(assist(0, c.draws_left, c.was_winning)) << c.name;
        // Reseeding and replaying tells how many random numbers assist consumed. Only a case that
        // reached the check should have used one float.
        const uint32_t next = JX::random_u32();
        EXPECT_EQ(targets(), c.cards) << c.name;
        EXPECT_FLOAT_EQ(game().frustometer, c.frustometer) << c.name;
        JX::seed(seed);
        if (c.luck_drawn)
            JX::random_float();
        EXPECT_EQ(next, JX::random_u32()) << c.name << ": random numbers drawn";
    }
}

// Kh at position 1 is held. The first unheld position, 0, becomes a king of a different suit, and
// the others stay as they were.
TEST_F(PokerLuckTest, TheLastDrawPairsTheFirstHighCard)
{
    set_targets("2c Kh 9d 5s 3c");
    game().frustometer = 0.9f;
    JX::seed(seed_where_luck(true, 0.9f * 0.3f));
    EXPECT_TRUE(assist(0b00010, at_last_draw));
    const std::string after = targets();
    EXPECT_EQ(after.substr(0, 1), "K") << after;
    EXPECT_NE(after.substr(0, 2), "Kh") << after;
    EXPECT_EQ(after.substr(3), "Kh 9d 5s 3c");
    EXPECT_FLOAT_EQ(game().frustometer, 0.9f * 0.6f);
}

// Every queen is marked as used on reel 0, so position 0 cannot hold a queen. The pairing queen
// goes to position 2 instead and replaces 9d.
TEST_F(PokerLuckTest, APositionWhoseRankIsUsedUpIsSkipped)
{
    set_targets("2c Qh 9d 5s 3c");
    for (const char* used : {"Qc", "Qs", "Qh", "Qd"})
        reels[0].mark(card(used));
    game().frustometer = 0.9f;
    JX::seed(seed_where_luck(true, 0.9f * 0.3f));
    EXPECT_TRUE(assist(0b00010, at_last_draw));
    const std::string after = targets();
    EXPECT_EQ(after.substr(0, 7), "2c Qh Q") << after;
    EXPECT_NE(after.substr(6, 2), "Qh") << after;
    EXPECT_EQ(after.substr(9), "5s 3c");
}

// Nothing held and no high card on the table, yet the passed check still takes the frustometer
// down to 0.9 × 0.6.
TEST_F(PokerLuckTest, NoHighCardMeansNoHelpButTheLuckIsSpent)
{
    set_targets("2c 4h 9d 5s 3c");
    game().frustometer = 0.9f;
    JX::seed(seed_where_luck(true, 0.9f * 0.3f));
    EXPECT_FALSE(assist(0, at_last_draw));
    EXPECT_EQ(targets(), "2c 4h 9d 5s 3c");
    EXPECT_FLOAT_EQ(game().frustometer, 0.9f * 0.6f);
}

} // namespace
} // namespace Tolvik
