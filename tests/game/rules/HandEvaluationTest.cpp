/*
 * Tests HandEvaluation, which rates five cards, says whether they win, and lights a mark for each
 * card that forms the hand. With suggest on a hand of nothing, it instead marks the cards of the
 * most promising straight. Hands are written in the test::hand notation, where "L*" is a lucky
 * card and "--" an empty position. One table-driven test covers ranks, wins and marks. Further
 * tests check that results reset between calls, that four aces report achievement 13 to the
 * unlocker passed in, that repeated or out-of-range cards give no false hand, and what lucky_count
 * returns.
 */
#include "game/rules/HandEvaluation.h"

#include "CardNotation.h"
#include "game/rules/AchievementUnlocker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tolvik {
namespace {

using test::hand;

// The marks as text, position 0 first: "x" lit, "." dark.
std::string lamps(const HandEvaluation& evaluation)
{
    // Each position becomes 'x' when lit and '.' when dark, so five marks compare as one short
    // string.
    std::string text;
    for (bool mark : evaluation.marks)
        text += mark ? 'x' : '.';
    return text;
}

// Records every achievement id that evaluate reports, in order, so a test can compare the whole
// list.
class RecordingUnlocker final : public AchievementUnlocker {
public:
    void unlock_achievement(uint32_t achievement) override { unlocked.push_back(achievement); }
    std::vector<uint32_t> unlocked;
};

struct Case {
    const char* name;
    const char* cards;
    bool suggest;
    int32_t rank;
    bool winning;
    const char* marks;
};

// A pair is always marked, but in these rows only the jacks and aces pairs win while the tens pair
// loses. Suggest is ignored once any hand is made. A royal flush needs the ace high: an ace-low
// straight flush rates only as a straight flush, and Q-K-A-2-3 does not wrap around.
const Case cases[] = {
    // Straights and flushes, marked whole.
    {"royal flush", "Qh Ah Th Kh Jh", false, hand_royal_flush, true, "xxxxx"},
    {"straight flush", "9h Th Jh Qh Kh", false, hand_straight_flush, true, "xxxxx"},
    {"ace-low straight flush is not royal", "Ah 2h 3h 4h 5h", false, hand_straight_flush, true, "xxxxx"},
    {"ace-low straight of mixed suits", "Ah 2c 3d 4s 5h", false, hand_straight, true, "xxxxx"},
    {"ace-high straight of mixed suits", "Kc As Td Jh Qc", false, hand_straight, true, "xxxxx"},
    {"no wrap-around straight", "Qc Ks Ad 2h 3c", false, hand_nothing, false, "....."},
    {"flush", "2d 7d 9d Jd Kd", false, hand_flush, true, "xxxxx"},
    {"flush with suggest still lights all", "2d 7d 9d Jd Kd", true, hand_flush, true, "xxxxx"},
    // Groups of equal ranks mark their cards only.
    {"four of a kind", "9c 9s 2d 9h 9d", false, hand_four_of_a_kind, true, "xx.xx"},
    {"full house", "3c Ks 3d Kh 3h", false, hand_full_house, true, "xxxxx"},
    {"three of a kind", "5c 8d 5s Ah 5h", false, hand_three_of_a_kind, true, "x.x.x"},
    {"two pairs", "4c Qd 4s Qh 9h", false, hand_two_pairs, true, "xxxx."},
    {"low two pairs win", "2c 2d 3s 3h 9h", false, hand_two_pairs, true, "xxxx."},
    {"pair of jacks wins", "Jc Jd 4s 7h 9h", false, hand_one_pair, true, "xx..."},
    {"pair of aces wins", "2c As 7s Ah 9h", false, hand_one_pair, true, ".x.x."},
    {"pair of tens loses but is marked", "Tc 4d Ts 7h 9h", false, hand_one_pair, false, "x.x.."},
    {"pair ignores suggest", "Tc 4d Ts 7h 9h", true, hand_one_pair, false, "x.x.."},
    // No hand: suggest marks the most promising straight.
    {"nothing", "2c 5d 9s Jh Kh", false, hand_nothing, false, "....."},
    {"suggest marks the best straight window", "2c 5d 9s Jh Kh", true, hand_nothing, false, "..xxx"},
    {"suggest takes the later window on a tie", "2c 3d 8h 9s Kc", true, hand_nothing, false, "...xx"},
    {"suggest with the ace low", "Ac 2d 3h 9s 4c", true, hand_nothing, false, "xxx.x"},
    // Lucky cards.
    {"five lucky cards", "L* L* L* L* L*", false, hand_lucky, true, "xxxxx"},
    {"two lucky cards are marked but pay nothing", "L* 4d L* 9s Kc", false, hand_nothing, false, "x.x.."},
    {"lucky cards never pair", "L* L* 4d 9s Kc", false, hand_nothing, false, "xx..."},
    {"lucky cards beside a pair", "L* Js L* Jh 4c", false, hand_one_pair, true, "xxxx."},
    {"four lucky cards", "L* L* Ac L* L*", true, hand_nothing, false, "xxxxx"},
    // No card in a position: nothing at all.
    {"a blank spoils a royal flush", "Th Jh -- Kh Ah", true, hand_nothing, false, "....."},
    {"blank beside lucky cards", "L* L* L* L* --", false, hand_nothing, false, "....."},
    {"five blanks", "-- -- -- -- --", true, hand_nothing, false, "....."},
};

TEST(HandEvaluationTest, RanksWinsAndMarks)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandEvaluation evaluation;
        // The return value must equal the winning field. A null unlocker is accepted when no
        // achievement is being checked.
        const bool winning = evaluation.evaluate(hand(c.cards), c.suggest, nullptr);
        EXPECT_EQ(evaluation.rank, c.rank);
        EXPECT_EQ(evaluation.winning, c.winning);
        EXPECT_EQ(winning, c.winning);
        EXPECT_EQ(lamps(evaluation), c.marks);
    }
}

// One object is reused: after a royal flush, a hand with a blank must leave rank and marks fully
// cleared rather than keeping the old result.
TEST(HandEvaluationTest, EveryEvaluationStartsFromAClearResult)
{
    HandEvaluation evaluation;
    ASSERT_TRUE(evaluation.evaluate(hand("Qh Ah Th Kh Jh"), false, nullptr));
    EXPECT_FALSE(evaluation.evaluate(hand("Qh Ah -- Kh Jh"), false, nullptr));
    EXPECT_EQ(evaluation.rank, hand_nothing);
    EXPECT_EQ(lamps(evaluation), ".....");
}

TEST(HandEvaluationTest, FourAcesUnlockTheirAchievement)
{
    struct AceCase {
        const char* name;
        const char* cards;
        bool unlocks;
    } const ace_cases[] = {
        {"with a low card", "Ac As 2d Ah Ad", true},
        {"with a king", "Kc As Ac Ah Ad", true},
        {"with a lucky card", "Ac As Ad L* Ah", true},
        {"three aces are not enough", "Ac As Kd 2h Ad", false},
        {"a blank stops the rating", "Ac As -- Ah Ad", false},
    };
    for (const AceCase& c : ace_cases) {
        SCOPED_TRACE(c.name);
        RecordingUnlocker unlocker;
        HandEvaluation evaluation;
        evaluation.evaluate(hand(c.cards), false, &unlocker);
        // Four aces report achievement 13 exactly once, whether the fifth card is low, a king or
        // lucky. Three aces, or a blank anywhere, report nothing.
        EXPECT_EQ(unlocker.unlocked, c.unlocks ? std::vector<uint32_t> {13} : std::vector<uint32_t> {});
    }
}

// Cards are dealt so that no two positions hold the same card; a repeated
// card must still not make a straight or leave one of its positions dark.
TEST(HandEvaluationTest, RepeatedCardsAreRatedSoundly)
{
    // "5h 5h 6h 7h 8h" has only four distinct ranks, so it rates as a flush rather than a straight
    // flush. Both copies of the repeated jack are lit.
    const Case repeated[] = {
        {"repeated card cannot fill a straight flush", "5h 5h 6h 7h 8h", false, hand_flush, true, "xxxxx"},
        {"both copies of a paired card are lit", "Jh Jh 2c 3d 4s", false, hand_one_pair, true, "xx..."},
    };
    for (const Case& c : repeated) {
        SCOPED_TRACE(c.name);
        HandEvaluation evaluation;
        EXPECT_EQ(evaluation.evaluate(hand(c.cards), c.suggest, nullptr), c.winning);
        EXPECT_EQ(evaluation.rank, c.rank);
        EXPECT_EQ(lamps(evaluation), c.marks);
    }
}

TEST(HandEvaluationTest, CardsOutsideTheDeckRateAsNoCard)
{
    Hand cards = hand("Ac As Kd Ah Ad");
    // Rank 99 lies outside the deck and counts as an empty position. Even with four aces and
    // suggest on, the hand rates nothing, lights no marks and unlocks nothing.
    cards[2] = Card {suit_hearts, 99, false};
    RecordingUnlocker unlocker;
    HandEvaluation evaluation;
    EXPECT_FALSE(evaluation.evaluate(cards, true, &unlocker));
    EXPECT_EQ(lamps(evaluation), ".....");
    EXPECT_TRUE(unlocker.unlocked.empty());
}

TEST(HandEvaluationTest, LuckyCount)
{
    struct CountCase {
        const char* cards;
        unsigned count;
    } const count_cases[] = {
        {"2c 5d 9s Jh Kh", 0},
        {"L* 5d 9s L* Kh", 2},
        {"L* L* L* L* L*", 5},
    };
    // lucky_count counts the "L*" cards wherever they sit, from none to all five.
    for (const CountCase& c : count_cases)
        EXPECT_EQ(lucky_count(hand(c.cards)), c.count) << c.cards;
}

} // namespace
} // namespace Tolvik
