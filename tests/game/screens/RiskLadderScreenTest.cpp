// The risk ladders as the player meets them, with their real layout files: reached from the
// win screen by the hand's strength, the intro and the needle in the layout, a press by key
// or by mouse, a lost gamble through the loss screen back to the table, collecting on the
// stake ladder, the top rung leading on, and a side game this build lacks.
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "core/Random.h"
#include "game/rules/Card.h"
#include "game/rules/HandInfo.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/risk/RiskGame.h"

#include <array>

using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

using Hand5 = std::array<Card, hand_size>;

constexpr Card C(int32_t suit, int32_t rank)
{
    return Card {suit, rank, false};
}

constexpr Hand5 jacks_high {C(1, 11), C(2, 11), C(0, 4), C(3, 7), C(0, 9)};
constexpr Hand5 straight {C(0, 5), C(1, 6), C(2, 7), C(3, 8), C(0, 9)};

class RiskLadderScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Register(screen_splash);
        manager->RegisterState(new Poker);
        manager->RegisterState(new RiskGame_AllOrNothing);
        manager->RegisterState(new RiskGame_TimeToGamble);
        Register(screen_quit);
        Frame();
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        ASSERT_TRUE(PlayUntil([&] { return table->rules().between_hands() && table->rules().idle(); }));
        Game().game().bet = 10;
    }

    // Deals the hand, holds it all and draws twice: the win screen opens.
    void Win(const Hand5& cards)
    {
        for (int press = 0; press < 3; ++press) {
            Set(*table, "play_down", 1);
            Frame();
            Set(*table, "play_down", 0);
            for (size_t i = 0; i < hand_size; ++i)
                if (table->rules().reels()[i].is_spinning())
                    table->rules().reels()[i].target() = cards[i];
            ASSERT_TRUE(PlayUntil([&] { return table->rules().idle() || table->Children().CurrentId() >= 0; }));
            if (table->Children().CurrentId() == screen_poker_won)
                return;
            for (size_t i = 0; i < hand_size; ++i)
                Set(*table, ("hold" + std::to_string(i) + "_down").c_str(), 1);
        }
        ASSERT_TRUE(PlayUntil([&] { return table->Children().CurrentId() == screen_poker_won; }));
    }

    // From the win screen's "risk" onto the ladder, until the ladder's intro runs.
    RiskGame& Gamble(const Hand5& cards, int ladder)
    {
        Win(cards);
        JX::GameState* win = table->Children().Current();
        EXPECT_TRUE(PlayUntil([&] { return Int(*win, "risk_state") != 0; }, 1.0));
        Set(*win, "risk_click", 1);
        EXPECT_TRUE(PlayUntil([&] { return CurrentId() == ladder && manager->GetStates().Current(); }));
        auto& risk = *static_cast<RiskGame*>(manager->GetStates().Current());
        EXPECT_TRUE(PlayUntil([&] { return risk.ladder().phase() == RiskLadder::phase_intro; }));
        return risk;
    }

    // Enter (a click of the primary button) through the intro, then until the needle waits.
    // The seed fixes the needle's start and the head start.
    void StartClimbing(RiskGame& risk, uint32_t seed = 11)
    {
        JX::seed(seed);
        Set(risk, "risk_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return risk.ladder().phase() == RiskLadder::phase_waiting; }, 1.0));
    }

    // A key as the window hands it over: for one frame, then a frame without a key.
    void Key(int code)
    {
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
        Frame();
    }

    Poker* table = nullptr;
};

TEST_F(RiskLadderScreenTest, AWinBelowAStraightGamblesOnTheStakeLadderAndAStraightOnTheSideGameLadder)
{
    const struct Case {
        const char* name;
        Hand5 cards;
        int ladder;
        const char* picture0;
    } cases[] = {
        {"jacks", jacks_high, screen_risk_all_or_nothing, "risk1_x0"},
        {"straight", straight, screen_risk_time_to_gamble, "risk2_x0"},
    };
    for (const Case& c : cases) {
        const int64_t cash = Game().game().cash;
        RiskGame& risk = Gamble(c.cards, c.ladder);
        EXPECT_EQ(risk.Id(), c.ladder) << c.name;
        EXPECT_STREQ(RiskGame::pictures_for(c.ladder)[0], c.picture0) << c.name;
        EXPECT_EQ(Game().game().cash, cash - 10) << c.name << ": nothing paid by gambling";
        EXPECT_EQ(Int(risk, "intro"), 1) << c.name;
        EXPECT_EQ(Int(risk, "risk_state"), RiskLadderView::intro_risk) << c.name;
        EXPECT_EQ(Int(risk, "cashin_state"), RiskLadderView::intro_dimmed) << c.name;
        EXPECT_EQ(Text(risk, "winsum"), Game().win_text().c_str()) << c.name;
        // Collect the win the long way round, back to the table.
        StartClimbing(risk);
        EXPECT_EQ(Int(risk, "intro"), 0) << c.name;
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && table->rules().between_hands(); }));
        Game().new_hand();
    }
}

TEST_F(RiskLadderScreenTest, TheNeedleSweepsInTheLayoutAndTheButtonsFollowTheRung)
{
    RiskGame& risk = Gamble(jacks_high, screen_risk_all_or_nothing);
    EXPECT_EQ(Text(risk, "needle").substr(0, 3), "1.0") << "the needle waits at the top in the intro";
    StartClimbing(risk);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        const float needle = std::stof(Text(risk, "needle"));
        EXPECT_NEAR(needle, risk.ladder().needle(), 1e-5f);
        lowest = std::fmin(lowest, needle);
        highest = std::fmax(highest, needle);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    EXPECT_EQ(Int(risk, "rung"), static_cast<int>(risk.ladder().rung()));
    EXPECT_EQ(Int(risk, "risk_state"), RiskLadderView::risk_look);
    EXPECT_EQ(Int(risk, "share_state"), risk.ladder().share_offered() ? RiskLadderView::offered : 0);
    EXPECT_EQ(Int(risk, "cashin_state"), risk.ladder().cashin_offered() ? RiskLadderView::offered : 0);
}

// With the frustometer at 0 every press is a coin toss: the seed decides, and the loop plays
// on until one is lost (the top rung would lead on to the other ladder first only after four
// wins in a row).
TEST_F(RiskLadderScreenTest, ALostGambleGoesThroughTheLossScreenBackToTheTableAndBooksTheBet)
{
    RiskGame& risk = Gamble(jacks_high, screen_risk_all_or_nothing);
    const int64_t cash = Game().game().cash;
    Game().game().frustometer = 0.0f;
    StartClimbing(risk, 5);
    bool lost = false;
    for (int press = 0; press < 8 && !lost; ++press) {
        ASSERT_TRUE(PlayUntil([&] { return risk.ladder().phase() == RiskLadder::phase_waiting; }, 3.0));
        // The mouse: pressed down, released one frame later.
        Set(risk, "risk_down", 1);
        Frame();
        Set(risk, "risk_down", 0);
        Set(risk, "risk_click", 1);
        ASSERT_TRUE(PlayUntil([&] {
            return risk.Children().CurrentId() == screen_side_game_lost || risk.ladder().phase() == RiskLadder::phase_blink;
        }, 2.0));
        lost = risk.Children().CurrentId() == screen_side_game_lost;
        ASSERT_EQ(CurrentId(), screen_risk_all_or_nothing) << "no top rung before a loss with this seed";
    }
    ASSERT_TRUE(lost) << "seed 5 loses within eight presses";
    EXPECT_TRUE(gamble_lost());
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current() == table; }, 10.0));
    EXPECT_EQ(Game().game().cash, cash) << "the bet was taken at the deal; the win is gone";
    EXPECT_EQ(Game().game().multiplier2, 1);
    EXPECT_GT(Game().game().lost_games_in_a_row, 0u) << "the loss was booked";
}

TEST_F(RiskLadderScreenTest, CollectingOnTheStakeLadderPaysTheRungsWinOnTheWayToTheTable)
{
    RiskGame& risk = Gamble(jacks_high, screen_risk_all_or_nothing);
    // A frustrated player pressing in the sweet zone climbs one rung for sure.
    Game().game().frustometer = 1.0f;
    StartClimbing(risk);
    ASSERT_LT(risk.ladder().rung(), 4u) << "a rung that pays, not the top";
    ASSERT_TRUE(PlayUntil([&] { return risk.ladder().needle() > 0.72f && risk.ladder().needle() < 0.86f; }, 2.0));
    Set(risk, "risk_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return risk.ladder().phase() == RiskLadder::phase_blink; }, 2.0));
    const unsigned rung = risk.ladder().rung();
    ASSERT_GE(rung, 2u);
    const int64_t win = Game().win_sum();
    EXPECT_EQ(win, 10 * rung_multiplier(rung));
    const int64_t cash = Game().game().cash;
    ASSERT_TRUE(PlayUntil([&] { return Int(risk, "cashin_state") == RiskLadderView::offered; }, 1.0));
    Set(risk, "cashin_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current() == table; }, 5.0));
    EXPECT_EQ(Game().game().cash, cash + win);
    EXPECT_FALSE(gamble_lost());
}

TEST_F(RiskLadderScreenTest, ASideGameThisBuildLacksCollectsTheWinInstead)
{
    RiskGame& risk = Gamble(straight, screen_risk_time_to_gamble);
    const int64_t cash = Game().game().cash;
    const int64_t win = Game().win_sum();
    StartClimbing(risk);
    ASSERT_GE(risk.ladder().rung(), 2u);
    ASSERT_TRUE(PlayUntil([&] { return Int(risk, "cashin_state") == RiskLadderView::offered; }, 1.0));
    Set(risk, "cashin_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current() == table; }, 5.0));
    EXPECT_EQ(Game().game().cash, cash + win);
}

// Enter presses "risk" (its focus or its primary shortcut); Tab moves the focus on to "share"
// and "cashin", where Enter takes half or collects.
TEST_F(RiskLadderScreenTest, TheKeyboardAloneClimbsAndCollects)
{
    RiskGame& risk = Gamble(jacks_high, screen_risk_all_or_nothing);
    Game().game().frustometer = 1.0f;
    JX::seed(11);
    Key(JX::Input::Code_Confirm);
    ASSERT_TRUE(PlayUntil([&] { return risk.ladder().phase() == RiskLadder::phase_waiting; }, 1.0)) << "Enter ends the intro";
    ASSERT_TRUE(PlayUntil([&] { return risk.ladder().needle() > 0.72f && risk.ladder().needle() < 0.86f; }, 2.0));
    const unsigned start = risk.ladder().rung();
    ASSERT_LT(start, 4u) << "a rung that pays, not the top";
    Key(JX::Input::Code_Confirm);
    ASSERT_TRUE(PlayUntil([&] { return risk.ladder().phase() == RiskLadder::phase_waiting; }, 3.0));
    ASSERT_EQ(risk.ladder().rung(), start + 1) << "Enter pressed risk in the sweet zone";
    const int64_t cash = Game().game().cash;
    const int64_t win = Game().win_sum();
    Key(JX::Input::Code_FocusNext);
    Key(JX::Input::Code_FocusNext);
    Key(JX::Input::Code_Confirm);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current() == table; }, 5.0));
    EXPECT_EQ(Game().game().cash, cash + win) << "Tab, Tab, Enter: collect";
}

} // namespace
