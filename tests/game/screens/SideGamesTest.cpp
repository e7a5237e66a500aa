// The card roulette and find the queen as the player meets them, with their real layout files,
// entered straight from the splash as the risk ladder would: each game played to a win and to
// a loss with the mouse (the variables its clicks write) and with the keyboard (focus, arrows
// and Enter through the layout), the money after collecting or losing, playing again, and the
// way back to the poker table, and a loss of the last cash ending on the bankrupt screen.
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "core/NameHash.h"
#include "game/rules/RouletteBets.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/sidegames/Roulette.h"
#include "game/screens/sidegames/StreetShuffle.h"
#include "layout/Layout.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_AnimationItem.h"

#include <string>

using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

// The win a side game is played for: a bet of 10 won at ×3 on the table.
constexpr int64_t table_bet = 10;
constexpr int64_t table_multiplier = 3;

class SideGamesTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Register(screen_splash);
        manager->RegisterState(new Poker);
        manager->RegisterState(new StreetShuffle);
        manager->RegisterState(new Roulette);
        manager->RegisterState(new GameOver);
        Frame();
        Game().load_mode(open_mode, false);
        Game().game().cash = 500;
        // The level of 500 $, so that no level-up screen opens over the side games.
        Game().set_experience(1);
        Game().game().bet = table_bet;
        Game().game().multiplier = table_multiplier;
        Game().game().multiplier2 = 1;
        set_gamble_lost(false);
    }

    template <typename Screen>
    Screen* Enter(int id)
    {
        manager->SwitchTo(id);
        EXPECT_TRUE(PlayUntil([&] { return CurrentId() == id && manager->GetStates().Current() && !Switching(); }));
        return static_cast<Screen*>(manager->GetStates().Current());
    }
    bool Switching() const { return manager->GetStates().IsSwitching(); }
    int SubScreen() const
    {
        JX::GameState* current = manager->GetStates().Current();
        return current ? current->Children().CurrentId() : -1;
    }
    JX::GameState* Sub() const { return manager->GetStates().Current()->Children().Current(); }
    // A key pressed and let go, as the window hands it on.
    void Key(int code)
    {
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
        Frame();
    }
    // The player collects on the side-game win screen; the game goes back to the table.
    void Collect()
    {
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_won && !Sub()->Children().IsSwitching(); }));
        PlayFor(0.3);
        Set(*Sub(), "cashin_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && !Switching(); }));
    }
    // The loss screen drains and the game goes back to the table.
    void BackToTableAfterLoss()
    {
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_lost; }));
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && !Switching(); }, 10.0));
    }
    // A loss of the last cash: the bankrupt screen follows the loss screen, without the table between.
    void ExpectBankruptAfterLoss()
    {
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_lost; }, 10.0));
        bool poker_seen = false;
        ASSERT_TRUE(PlayUntil(
            [&] {
                poker_seen = poker_seen || CurrentId() == screen_poker;
                return CurrentId() == screen_game_over;
            },
            10.0));
        EXPECT_FALSE(poker_seen);
        EXPECT_TRUE(Game().game().game_finished);
    }
    // Cash and multipliers once a side-game win of multiplier2 has been collected.
    void ExpectCollected(int64_t cash_before, int64_t multiplier2)
    {
        EXPECT_EQ(Game().game().cash, cash_before + table_bet * table_multiplier * multiplier2);
        EXPECT_EQ(Game().game().multiplier, 1) << "a new hand starts";
        EXPECT_EQ(Game().game().multiplier2, 1);
        EXPECT_FALSE(gamble_lost());
    }
    void ExpectLost(int64_t cash_before)
    {
        EXPECT_EQ(Game().game().cash, cash_before) << "the bet was paid before the gamble";
        EXPECT_EQ(Game().game().multiplier, 1);
        EXPECT_EQ(Game().game().multiplier2, 1);
        EXPECT_EQ(Game().game().lost_games_in_a_row, 1u);
    }
};

// ---- Card roulette ----

class RouletteTest : public SideGamesTest {
protected:
    void SetUp() override
    {
        SideGamesTest::SetUp();
        roulette = Enter<Roulette>(screen_roulette);
        ASSERT_TRUE(PlayUntil([&] { return roulette->phase() == Roulette::phase_choose; }));
    }
    // Once the wheel turns, it is made to stop on the stop index: the card under the pointer is
    // then the one the wheel deck holds three sectors on.
    void StopAt(unsigned stop)
    {
        ASSERT_TRUE(PlayUntil([&] { return roulette->phase() == Roulette::phase_spinning; }, 1.0));
        EXPECT_EQ(Int(*roulette, "start_state"), Roulette::start_turning);
        Frame();
        const JX::Layout_AnimationItem* start = Main(*roulette).current->FindItem(JX::nameHash("start"));
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->IsDisabled()) << "start waits as every waiting button does";
        roulette->wheel().rest_at(RouletteWheel::sector_degrees * static_cast<float>(stop));
        roulette->wheel().spin(0.001f);
    }
    void Click(const char* bet)
    {
        Main(*roulette).GetVariable("bet") = bet;
        Frame();
        ASSERT_EQ(Int(*roulette, "start_state"), Roulette::start_ready);
        Set(*roulette, "start_click", 1);
        Frame();
    }

    Roulette* roulette = nullptr;
};

TEST_F(RouletteTest, WithoutABetStartStaysHiddenAndAClickDoesNothing)
{
    EXPECT_EQ(Int(*roulette, "start_state"), Roulette::start_hidden);
    Set(*roulette, "start_click", 1);
    PlayFor(0.5);
    EXPECT_EQ(roulette->phase(), Roulette::phase_choose);
    EXPECT_EQ(Int(*roulette, "start_click"), 0) << "the press is forgotten";
    Main(*roulette).GetVariable("bet") = "red_7";
    PlayFor(0.1);
    EXPECT_EQ(roulette->bet(), roulette_no_bet);
    EXPECT_EQ(Int(*roulette, "start_state"), Roulette::start_hidden);
}

TEST_F(RouletteTest, AWinWithTheMouseAddsThePayoutAndCollectingPaysIt)
{
    struct Case {
        const char* bet;
        unsigned stop;
        int64_t multiplier2;
    } const cases[] = {
        // Stop 0 shows the king of hearts, stop 1 the eight of spades.
        {"red_1", 0, 2},
        {"red_3", 0, 3},
        {"red_4", 0, 3},
        {"blk_2", 1, 3},
        {"blk_5", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bet);
        if (CurrentId() != screen_roulette) {
            Game().game().bet = table_bet;
            Game().game().multiplier = table_multiplier;
            // The wins so far reach the next level here, not on the level-up screen.
            Game().check_level_up();
            roulette = Enter<Roulette>(screen_roulette);
            ASSERT_TRUE(PlayUntil([&] { return roulette->phase() == Roulette::phase_choose; }));
        }
        const int64_t cash = Game().game().cash;
        Click(c.bet);
        StopAt(c.stop);
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_won; }, 3.0));
        EXPECT_EQ(Game().game().multiplier2, c.multiplier2);
        EXPECT_EQ(Game().game().cash, cash) << "nothing is paid before collecting";
        Collect();
        ExpectCollected(cash, c.multiplier2);
    }
}

TEST_F(RouletteTest, PlayingOnAfterAWinAddsTheNextPayoutToTheSameWin)
{
    const int64_t cash = Game().game().cash;
    Click("red_1");
    StopAt(0);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_won; }, 3.0));
    PlayFor(0.3);
    Set(*Sub(), "risk_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0 && roulette->phase() == Roulette::phase_choose; }));
    EXPECT_EQ(Text(*roulette, "bet"), "") << "a new bet is chosen each game";
    Click("red_2");
    StopAt(2); // the king of diamonds
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_won; }, 3.0));
    EXPECT_EQ(Game().game().multiplier2, 4);
    Collect();
    ExpectCollected(cash, 4);
}

TEST_F(RouletteTest, ALossWithTheKeyboardDrainsTheWinAndReturnsToTheTable)
{
    const int64_t cash = Game().game().cash;
    // The focus starts on the first field (red); Right moves it to diamonds, Enter bets.
    Key(JX::Input::Code_Right);
    Key(JX::Input::Code_Confirm);
    EXPECT_EQ(roulette->bet(), roulette_diamonds);
    EXPECT_EQ(Int(*roulette, "start_state"), Roulette::start_ready);
    // On along the row to the start button, which Enter presses.
    for (int i = 0; i < 4 && roulette->phase() == Roulette::phase_choose; ++i) {
        Key(JX::Input::Code_Right);
        EXPECT_EQ(roulette->bet(), roulette_diamonds) << "moving the focus bets nothing";
    }
    Key(JX::Input::Code_Confirm);
    StopAt(1); // the eight of spades
    BackToTableAfterLoss();
    ExpectLost(cash);
}

TEST_F(RouletteTest, LosingTheLastCashEndsOnTheBankruptScreen)
{
    Game().game().cash = 0;
    Click("red_1");
    StopAt(1); // the eight of spades
    ExpectBankruptAfterLoss();
}

TEST_F(RouletteTest, TheWheelSlowsDownSettlesAndTicksAtTheSectors)
{
    Click("blk_1");
    ASSERT_EQ(roulette->phase(), Roulette::phase_spinning);
    Frame();
    const float speed = roulette->wheel().speed();
    EXPECT_GE(speed, RouletteWheel::min_speed);
    EXPECT_LT(speed, RouletteWheel::min_speed + RouletteWheel::speed_range);
    EXPECT_FALSE(Main(*roulette).inputEnabled) << "no bets while the wheel turns";
    ASSERT_TRUE(PlayUntil([&] { return roulette->phase() != Roulette::phase_spinning; }, 10.0));
    EXPECT_EQ(roulette->phase(), Roulette::phase_settling);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() >= 0; }, 2.0));
    const Card& card = roulette->wheel().result();
    EXPECT_EQ(SubScreen(), roulette_wins(roulette_black, card) ? screen_side_game_won : screen_side_game_lost);
    EXPECT_FLOAT_EQ(roulette->wheel().angle(),
        RouletteWheel::sector_degrees * static_cast<float>(roulette->wheel().stop_index()));
}

// ---- Find the queen ----

class StreetShuffleTest : public SideGamesTest {
protected:
    void SetUp() override
    {
        SideGamesTest::SetUp();
        shuffle = Enter<StreetShuffle>(screen_street_shuffle);
        PlayFor(0.2);
    }
    void Start()
    {
        Set(*shuffle, StreetShuffle::start_trigger, StreetShuffle::started);
        Frame();
        ASSERT_EQ(shuffle->phase(), StreetShuffle::phase_shuffling);
    }
    void ShuffleToTheEnd()
    {
        ASSERT_TRUE(PlayUntil([&] { return shuffle->phase() == StreetShuffle::phase_choose; }, 15.0));
    }
    int QueenPlace() const { return shuffle->shuffle().record(CardShuffle::queen).place; }

    StreetShuffle* shuffle = nullptr;
};

TEST_F(StreetShuffleTest, TheQueenFoundByItsBetButtonWinsAndCollectingPaysIt)
{
    const int64_t cash = Game().game().cash;
    EXPECT_EQ(Int(*shuffle, "start_state"), StreetShuffle::start_ready);
    Start();
    Frame();
    EXPECT_EQ(Int(*shuffle, "start_state"), 0);
    // The cards move through the layout's positions while they swap.
    std::string before = Text(*shuffle, "posx0") + Text(*shuffle, "posx1") + Text(*shuffle, "posx2");
    PlayFor(0.5);
    EXPECT_NE(Text(*shuffle, "posx0") + Text(*shuffle, "posx1") + Text(*shuffle, "posx2"), before);
    ShuffleToTheEnd();
    for (const char* bet : {"bet0", "bet1", "bet2"})
        EXPECT_EQ(Int(*shuffle, (std::string(bet) + "_state").c_str()), StreetShuffle::button_shown);
    const int place = QueenPlace();
    Set(*shuffle, ("bet" + std::to_string(place) + "_down").c_str(), 1);
    Frame();
    EXPECT_EQ(shuffle->phase(), StreetShuffle::phase_reveal);
    EXPECT_EQ(Int(*shuffle, "open_cards"), CardShuffle::queen);
    EXPECT_EQ(Int(*shuffle, ("bet" + std::to_string(place) + "_state").c_str()), StreetShuffle::button_chosen);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_won; }, 4.0));
    EXPECT_EQ(Game().game().multiplier2, 2);
    Collect();
    ExpectCollected(cash, 2);
}

TEST_F(StreetShuffleTest, LosingTheLastCashEndsOnTheBankruptScreen)
{
    Game().game().cash = 0;
    Start();
    ShuffleToTheEnd();
    Set(*shuffle, "selected_card", (CardShuffle::queen + 1) % CardShuffle::card_count); // not the queen
    ExpectBankruptAfterLoss();
}

TEST_F(StreetShuffleTest, AClickOnAnotherCardLosesAndTheGameReturnsToTheTable)
{
    const int64_t cash = Game().game().cash;
    // A card clicked before the shuffle picks nothing.
    Set(*shuffle, "selected_card", 0);
    Start();
    ShuffleToTheEnd();
    EXPECT_EQ(shuffle->phase(), StreetShuffle::phase_choose);
    Set(*shuffle, "selected_card", 2);
    Frame();
    EXPECT_EQ(shuffle->selected(), 2);
    EXPECT_EQ(Int(*shuffle, "open_cards"), 2);
    EXPECT_EQ(Int(*shuffle, "selected_card"), -1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_lost; }, 4.0));
    EXPECT_EQ(shuffle->phase(), StreetShuffle::phase_lost);
    Frame();
    EXPECT_TRUE(Main(*shuffle).frozen) << "the turned cards stay while the loss drains";
    BackToTableAfterLoss();
    ExpectLost(cash);
}

TEST_F(StreetShuffleTest, WithTheKeyboardEnterStartsAndTheArrowsPickAPlace)
{
    struct Case {
        bool find_queen;
    } const cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find_queen ? "the queen" : "another card");
        if (CurrentId() != screen_street_shuffle) {
            Game().game().bet = table_bet;
            Game().game().multiplier = table_multiplier;
            shuffle = Enter<StreetShuffle>(screen_street_shuffle);
            PlayFor(0.2);
        }
        const int64_t cash = Game().game().cash;
        Key(JX::Input::Code_Confirm);
        ASSERT_EQ(shuffle->phase(), StreetShuffle::phase_shuffling);
        ShuffleToTheEnd();
        PlayFor(0.3);
        const int queen = QueenPlace();
        const int place = c.find_queen ? queen : (queen + 1) % CardShuffle::card_count;
        // The focus waits on the middle place; Left or Right reach the others.
        if (place == 0)
            Key(JX::Input::Code_Left);
        if (place == 2)
            Key(JX::Input::Code_Right);
        ASSERT_EQ(shuffle->phase(), StreetShuffle::phase_choose) << "moving the focus picks nothing";
        Key(JX::Input::Code_Confirm);
        ASSERT_EQ(shuffle->phase(), StreetShuffle::phase_reveal);
        EXPECT_EQ(shuffle->shuffle().record(shuffle->selected()).place, place);
        if (c.find_queen) {
            Collect();
            ExpectCollected(cash, 2);
        } else {
            BackToTableAfterLoss();
            ExpectLost(cash);
            Game().game().lost_games_in_a_row = 0;
        }
    }
}

TEST_F(StreetShuffleTest, PlayingOnStartsAFreshGameFasterAtHighLevels)
{
    struct Case {
        uint32_t level;
        float step;
    } const cases[] = {{1, 0.0f}, {60, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Game().set_experience(c.level);
        Game().game().multiplier2 = 1;
        shuffle = Enter<StreetShuffle>(screen_street_shuffle);
        PlayFor(0.2);
        Start();
        const float first = shuffle->shuffle().speed();
        EXPECT_GE(first, CardShuffle::min_speed);
        EXPECT_LE(first, CardShuffle::max_speed);
        EXPECT_GE(shuffle->shuffle().swaps_left() + 1, CardShuffle::base_swaps);
        ShuffleToTheEnd();
        Set(*shuffle, "selected_card", CardShuffle::queen);
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_side_game_won; }, 4.0));
        PlayFor(0.3);
        Set(*Sub(), "risk_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0 && shuffle->phase() == StreetShuffle::phase_ready; }, 5.0));
        EXPECT_EQ(Text(*shuffle, "posx0"), "390") << "the cards are back on their places";
        EXPECT_EQ(Int(*shuffle, "open_cards"), -1);
        EXPECT_EQ(shuffle->games(), 1u);
        Start();
        EXPECT_EQ(shuffle->games(), 2u);
        EXPECT_NEAR(shuffle->shuffle().speed(), std::fmin(first + c.step, CardShuffle::max_speed), 1e-4f);
        // Leaves for the table, so that the next case enters afresh.
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && !Switching(); }));
    }
}

} // namespace
