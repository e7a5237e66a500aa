// The strategy coach without a screen: the advisor asked once per decision with the cards the
// hand has used up, the verdict on a draw and the session's tally, the names of a hold's
// cards, and the coach's setting read back from settings.dat.
#include "game/rules/StrategyCoach.h"

#include "CardNotation.h"
#include "appcore/Settings.h"
#include "game/rules/CoachMode.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace Tolvik {
namespace {

// Holds worth what their index says, less for each card discarded: keeping all five is best,
// then every hold that keeps four, and so on; it records what it was asked.
class CountingAdvisor final : public HoldAdvisor {
public:
    HoldAdvice advise(const Hand& cards, unsigned draws, CardSet dead) const override
    {
        asked.push_back({cards, draws, dead});
        HoldAdvice advice;
        advice.valid = true;
        for (unsigned hold = 0; hold < HoldAdvice::hold_count; ++hold) {
            advice.values[hold] = value_of(hold);
            advice.ranking[hold] = static_cast<uint8_t>(HoldAdvice::hold_count - 1 - hold);
        }
        return advice;
    }
    static double value_of(unsigned hold) { return 0.01 * hold; }

    struct Question {
        Hand cards;
        unsigned draws;
        CardSet dead;
    };
    mutable std::vector<Question> asked;
};

class StrategyCoachTest : public testing::Test {
protected:
    void deal(const char* cards)
    {
        const Hand hand = test::hand(cards);
        for (size_t i = 0; i < hand_size; ++i) {
            reels[i].target() = hand[i];
            for (Slot& reel : reels)
                reel.mark(hand[i]);
        }
    }
    static CardSet set_of(std::initializer_list<const char*> cards)
    {
        CardSet set = 0;
        for (const char* name : cards)
            set |= card_bit(static_cast<unsigned>(card_number(test::card(name))));
        return set;
    }

    std::array<Slot, hand_size> reels;
    CountingAdvisor advisor;
    StrategyCoach coach;
};

TEST_F(StrategyCoachTest, TheAdvisorIsAskedOncePerDecisionWithTheCardsUsedUpAsDead)
{
    coach.use(&advisor);
    deal("Jh Qh Kh 2s 7d");
    coach.consider(reels, 2);
    coach.consider(reels, 2);
    ASSERT_EQ(advisor.asked.size(), 1u) << "the same decision is worked out once";
    EXPECT_EQ(advisor.asked[0].draws, 2u);
    EXPECT_EQ(advisor.asked[0].dead, 0u) << "nothing is dead at the deal";
    EXPECT_TRUE(coach.advice().valid);

    // The first draw keeps the hearts: its two new cards lie on the table, the two discarded
    // ones are dead for the last draw.
    deal("Jh Qh Kh 9c 3d");
    coach.consider(reels, 1);
    ASSERT_EQ(advisor.asked.size(), 2u);
    EXPECT_EQ(advisor.asked[1].draws, 1u);
    EXPECT_EQ(advisor.asked[1].dead, set_of({"2s", "7d"}));

    coach.forget();
    EXPECT_FALSE(coach.advice().valid);
    coach.consider(reels, 1);
    EXPECT_EQ(advisor.asked.size(), 3u) << "a decision forgotten is worked out again";
}

TEST_F(StrategyCoachTest, WithoutAnAdvisorThereIsNoAdviceAndNoVerdict)
{
    deal("Jh Qh Kh 2s 7d");
    coach.consider(reels, 2);
    EXPECT_FALSE(coach.advice().valid);
    EXPECT_FALSE(coach.judge(0, true).judged);
    EXPECT_EQ(coach.tally().right + coach.tally().wrong, 0u);

    // An advisor that arrives during the decision answers it.
    coach.use(&advisor);
    coach.consider(reels, 2);
    EXPECT_TRUE(coach.advice().valid);
}

TEST_F(StrategyCoachTest, EachDrawIsJudgedAgainstTheBestHoldAndTheTallyAddsUp)
{
    coach.use(&advisor);
    deal("Jh Qh Kh 2s 7d");
    coach.consider(reels, 2);
    const struct Case {
        const char* name;
        unsigned held;
        bool count;
        bool right;
        double cost;
    } cases[] = {
        {"the best hold", 0b11111, true, true, 0.0},
        {"one card short", 0b01111, true, false, CountingAdvisor::value_of(31) - CountingAdvisor::value_of(15)},
        {"nothing held", 0b00000, true, false, CountingAdvisor::value_of(31)},
        {"not counted", 0b00001, false, false, CountingAdvisor::value_of(31) - CountingAdvisor::value_of(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoachVerdict verdict = coach.judge(c.held, c.count);
        EXPECT_TRUE(verdict.judged);
        EXPECT_EQ(verdict.best, 0b11111u);
        EXPECT_EQ(verdict.right(), c.right);
        EXPECT_NEAR(verdict.cost, c.cost, 1e-12);
    }
    EXPECT_EQ(coach.tally().right, 1u);
    EXPECT_EQ(coach.tally().wrong, 2u);
    EXPECT_NEAR(coach.tally().cost, cases[1].cost + cases[2].cost, 1e-12);
}

TEST(StrategyCoachText, AHoldNamesItsCardsInTheOrderOfTheReels)
{
    const Hand cards = test::hand("Th Jh 2c Kh Ad");
    const struct Case {
        unsigned hold;
        const char* text;
    } cases[] = {
        {0b01011, "10\u2665 J\u2665 K\u2665"},
        {0b10100, "2\u2663 A\u2666"},
        {0b00000, ""},
    };
    JX::TString text;
    for (const Case& c : cases) {
        write_hold(text, cards, c.hold);
        EXPECT_EQ(std::string(text.c_str()), c.text) << c.hold;
    }
}

TEST(CoachSetting, IsOffByDefaultAndReadsBackFromTheSettingsFile)
{
    const struct Case {
        const char* value;
        CoachMode mode;
    } cases[] = {{"0", CoachMode::off}, {"1", CoachMode::hints}, {"2", CoachMode::trainer}, {"3", CoachMode::off},
        {"hints", CoachMode::off}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        JX::Settings written;
        written.registerCoreKeys();
        register_coach_setting(written);
        EXPECT_EQ(coach_mode_of(written), CoachMode::off) << "the default";
        written.set(coach_setting, c.value);

        JX::Settings read;
        read.registerCoreKeys();
        register_coach_setting(read);
        ASSERT_TRUE(read.loadText(written.toText().c_str()));
        EXPECT_EQ(coach_mode_of(read), c.mode);
    }
}

} // namespace
} // namespace Tolvik
