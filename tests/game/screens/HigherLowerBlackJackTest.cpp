// The side games as the player meets them, with their real layout files, entered straight
// from the poker table after a won hand: higher or lower and blackjack played to a win and to
// a loss with the mouse and with the keyboard, the cash and multipliers after collecting,
// and a bankrupt game that ends on the bankrupt screen once the loss screen has closed.
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "core/NameHash.h"
#include "game/screens/base/Cards.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/OverlayHints.h"
#include "game/screens/base/TutorialHints.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "game/screens/sidegames/BiggerSmaller.h"
#include "game/screens/sidegames/BlackJack.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_AnimationItem.h"
#include "layout/Tutorials.h"

#include <utility>
#include <vector>

using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

constexpr int64_t bet = 2;
// The poker hand's multiplier the side game plays for.
constexpr int64_t hand_multiplier = 5;

class HigherLowerBlackJackTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Register(screen_splash);
        manager->RegisterState(new Poker);
        manager->RegisterState(hilo = new BiggerSmaller);
        manager->RegisterState(blackjack = new BlackJack);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
        Register(screen_quit);
        Frame();
        manager->SwitchTo(screen_poker);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
        PlayFor(0.5);
    }

    // A poker hand of the bet was won with the hand multiplier; the game goes on to the side game.
    void Enter(int side_game)
    {
        Game().game().bet = bet;
        Game().game().multiplier = hand_multiplier;
        Game().game().multiplier2 = 1;
        cash = Game().game().cash;
        manager->SwitchTo(side_game);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == side_game && manager->GetStates().Current(); }));
    }

    // A key as the window hands it over: the screens first, then the layouts, in the next frame.
    void Key(int code)
    {
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
    }
    // A mouse press and release on a button (its release comes while the game is busy).
    void Press(JX::GameState& screen, const std::string& button)
    {
        Set(screen, (button + "_down").c_str(), 1);
        Frame();
        Set(screen, (button + "_down").c_str(), 0);
        Set(screen, (button + "_click").c_str(), 1);
    }
    bool Takes(JX::GameState& screen) { return Main(screen).inputEnabled && !screen.Children().Current(); }
    int SubScreen(JX::GameState& screen) { return screen.Children().CurrentId(); }

    // Collects in the side-game win screen and plays until the poker table runs.
    void Collect(JX::GameState& screen, bool by_key)
    {
        ASSERT_TRUE(PlayUntil([&] { return SubScreen(screen) == screen_side_game_won; }));
        JX::GameState* win = screen.Children().Current();
        PlayFor(0.5);
        if (by_key) {
            // The first Enter shows the whole win at once (it is still counting up); the next collects.
            Key(JX::Input::Code_Confirm);
            Key(JX::Input::Code_Confirm);
        } else
            Set(*win, "cashin_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
    }
    // The loss screen drains the win, closes, and the game goes back to the poker table.
    void BackAfterLoss(JX::GameState& screen)
    {
        ASSERT_TRUE(PlayUntil([&] { return SubScreen(screen) == screen_side_game_lost; }));
        EXPECT_TRUE(gamble_lost());
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }, 10.0));
        EXPECT_EQ(Game().game().cash, cash) << "the bet went at the deal; nothing more is lost";
        EXPECT_EQ(Game().game().multiplier, 1) << "the next hand starts afresh";
        EXPECT_EQ(Game().game().multiplier2, 1);
    }

    // The reel runs on to card: a reel that has already passed its old target once would
    // otherwise keep turning past the new one.
    static void Aim(Slot& reel, const Card& card)
    {
        reel.target() = card;
        reel.start();
    }

    // Higher or lower: waits for the card shown, which the first spin brings to shown.
    void ShowFirst(int32_t shown)
    {
        Aim(hilo->rules().reel(), Card {suit_hearts, shown, false});
        ASSERT_TRUE(PlayUntil([&] { return Takes(*hilo); }));
        ASSERT_EQ(hilo->rules().reel().target().rank, shown);
    }
    // The guess was made: the reel runs to the next card.
    void Next(int32_t next)
    {
        ASSERT_TRUE(hilo->rules().reel().is_spinning());
        Aim(hilo->rules().reel(), Card {suit_spades, next, false});
    }

    // Blackjack: the player takes a card (by mouse or Enter), the reel brings rank.
    void Hit(int32_t rank, bool by_key)
    {
        ASSERT_TRUE(PlayUntil([&] { return Takes(*blackjack); }));
        if (by_key) {
            // Enter clicks the primary button in the layout's update; the game sees it next.
            Key(JX::Input::Code_Confirm);
            Frame();
        } else {
            Press(*blackjack, "card");
        }
        ASSERT_EQ(blackjack->rules().phase(), BlackJackRules::phase_player_card);
        Aim(blackjack->rules().reel(), Card {suit_clubs, rank, false});
    }
    // The dealer's next card.
    void DealerDraws(int32_t rank)
    {
        ASSERT_TRUE(PlayUntil([&] { return blackjack->rules().phase() == BlackJackRules::phase_dealer_card; }));
        Aim(blackjack->rules().reel(), Card {suit_diamonds, rank, false});
    }
    // The player at 18 against the dealer's 17, both with the mouse, waiting to stand.
    void EighteenAgainstSeventeen()
    {
        Hit(10, false);
        DealerDraws(10);
        Hit(8, false);
        DealerDraws(7);
        ASSERT_TRUE(PlayUntil([&] { return Takes(*blackjack); }));
    }

    BiggerSmaller* hilo = nullptr;
    BlackJack* blackjack = nullptr;
    int64_t cash = 0;
};

TEST_F(HigherLowerBlackJackTest, EveryHintOfTheSideGamesPointsAtAnItemOfTheirLayouts)
{
    struct Case {
        int screen;
        const char* item;
    };
    const Case cases[] = {{screen_bigger_smaller, "panel"}, {screen_bigger_smaller, "lower"},
        {screen_bigger_smaller, "higher"}, {screen_blackjack, "card"}, {screen_blackjack, "rest"},
        {screen_blackjack, "slot1"}};
    for (const Case& c : cases) {
        Enter(c.screen);
        const JX::Layout_Animation* animation = Main(*manager->GetStates().Current()).current;
        ASSERT_NE(animation, nullptr);
        bool found = false;
        for (const JX::Layout_AnimationItem* item : animation->items)
            found = found || item->tutorialId == JX::nameHash(c.item);
        EXPECT_TRUE(found) << c.item << " on screen " << c.screen;
    }
}

// A fresh player's first visit to each game: every hint it offers is taken by the overlay and
// saved as shown (here no window can be built, so each is taken and skipped at once).
TEST_F(HigherLowerBlackJackTest, AFirstVisitShowsEveryHintTheGameOffers)
{
    JX::Tutorials& tutorials = manager->GetTutorials();
    OverlayHints hints(*manager, tutorials);
    TutorialHints::install(&hints);
    const std::vector<int> higher_lower = {15, 16, 17};
    const std::vector<int> blackjack_hints = {18, 19, 20, 21, 25};
    for (const std::vector<int>* ids : {&higher_lower, &blackjack_hints})
        for (int id : *ids)
            tutorials.Find(id)->shown = false;

    Enter(screen_bigger_smaller);
    ShowFirst(7);
    Press(*hilo, "higher");
    Next(rank_queen);
    Collect(*hilo, false);
    Enter(screen_blackjack);
    EighteenAgainstSeventeen();
    Press(*blackjack, "rest");
    Collect(*blackjack, true);
    TutorialHints::install(nullptr);
    for (const std::vector<int>* ids : {&higher_lower, &blackjack_hints})
        for (int id : *ids)
            EXPECT_TRUE(tutorials.Find(id)->shown) << id;
}

TEST_F(HigherLowerBlackJackTest, HigherOrLowerWonTwiceWithMouseAndKeysIsCollectedAtBetTimesBothMultipliers)
{
    Enter(screen_bigger_smaller);
    ShowFirst(7);
    // Both directions are lit until the first guess.
    EXPECT_EQ(Int(*hilo, "lower_state"), HigherLowerRules::button_chosen);
    EXPECT_EQ(Int(*hilo, "higher_state"), HigherLowerRules::button_chosen);
    Press(*hilo, "higher");
    EXPECT_EQ(Int(*hilo, "lower_state"), HigherLowerRules::button_hidden);
    EXPECT_EQ(Int(*hilo, "higher_state"), HigherLowerRules::button_chosen);
    EXPECT_EQ(hilo->rules().choice(), HigherLowerRules::higher);
    Next(rank_queen);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen(*hilo) == screen_side_game_won; }));
    EXPECT_EQ(Game().game().multiplier2, 2);

    // Play again: the queen stays, and Down guesses lower.
    JX::GameState* win = hilo->Children().Current();
    PlayFor(0.5);
    Set(*win, "risk_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Takes(*hilo); }));
    EXPECT_EQ(hilo->rules().reel().target().rank, rank_queen);
    Key(JX::Input::Code_WheelBackward);
    EXPECT_EQ(hilo->rules().choice(), HigherLowerRules::lower);
    Next(4);
    Collect(*hilo, false);
    EXPECT_EQ(Game().game().cash, cash + bet * hand_multiplier * 3);
    EXPECT_EQ(Game().game().multiplier, 1);
    EXPECT_EQ(Game().game().multiplier2, 1);
    EXPECT_FALSE(gamble_lost());
}

TEST_F(HigherLowerBlackJackTest, HigherOrLowerLostByKeyGoesBackToTheTableThroughTheLossScreen)
{
    Enter(screen_bigger_smaller);
    ShowFirst(9);
    Key(JX::Input::Code_WheelForward);
    EXPECT_EQ(hilo->rules().choice(), HigherLowerRules::higher);
    Next(3);
    BackAfterLoss(*hilo);
}

TEST_F(HigherLowerBlackJackTest, EnterGuessesWithTheButtonThatHasTheFocus)
{
    struct Case {
        const char* name;
        int move;
        HigherLowerRules::Choice choice;
    };
    const Case cases[] = {
        {"the focus starts on lower", JX::Input::Code_None, HigherLowerRules::lower},
        {"Tab moves it to higher", JX::Input::Code_FocusNext, HigherLowerRules::higher},
        {"Right moves it to higher", JX::Input::Code_Right, HigherLowerRules::higher},
    };
    for (const Case& c : cases) {
        Enter(screen_bigger_smaller);
        ShowFirst(7);
        if (c.move != JX::Input::Code_None)
            Key(c.move);
        Key(JX::Input::Code_Confirm);
        Frame();
        EXPECT_EQ(hilo->rules().choice(), c.choice) << c.name;
        Next(c.choice == HigherLowerRules::lower ? 2 : rank_ace);
        Collect(*hilo, true);
    }
}

TEST_F(HigherLowerBlackJackTest, AClickEndingAPressTheGameTookIsNotASecondGuess)
{
    Enter(screen_bigger_smaller);
    ShowFirst(7);
    Press(*hilo, "lower");
    Next(2);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen(*hilo) == screen_side_game_won; }));
    JX::GameState* win = hilo->Children().Current();
    PlayFor(0.5);
    Set(*win, "risk_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Takes(*hilo); }));
    PlayFor(0.5);
    EXPECT_EQ(hilo->rules().choice(), HigherLowerRules::none);
    EXPECT_FALSE(hilo->rules().reel().is_spinning());
}

TEST_F(HigherLowerBlackJackTest, BlackjackWonWithTheMouseAfterStandingIsCollectedByEnter)
{
    Enter(screen_blackjack);
    EighteenAgainstSeventeen();
    EXPECT_EQ(Int(*blackjack, "score0"), 18);
    EXPECT_EQ(Int(*blackjack, "score1"), 17);
    EXPECT_EQ(Int(*blackjack, "rest_state"), BlackJackRules::rest_active);
    Press(*blackjack, "rest");
    ASSERT_TRUE(PlayUntil([&] { return SubScreen(*blackjack) == screen_side_game_won; }));
    EXPECT_EQ(Game().game().multiplier2, 3);
    Collect(*blackjack, true);
    EXPECT_EQ(Game().game().cash, cash + bet * hand_multiplier * 3);
    EXPECT_EQ(Game().game().multiplier2, 1);
}

TEST_F(HigherLowerBlackJackTest, BlackjackOverTwentyOneByKeysLosesAtOnce)
{
    Enter(screen_blackjack);
    Hit(10, true);
    DealerDraws(10);
    Hit(5, true);
    DealerDraws(2);
    Hit(9, true);
    BackAfterLoss(*blackjack);
}

TEST_F(HigherLowerBlackJackTest, BlackjackStandsByKeyAndATieGoesToThePlayer)
{
    Enter(screen_blackjack);
    Hit(10, true);
    DealerDraws(9);
    Hit(8, true);
    DealerDraws(9);
    ASSERT_TRUE(PlayUntil([&] { return Takes(*blackjack); }));
    Key(JX::Input::Code_WheelBackward);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen(*blackjack) == screen_side_game_won; }));
    EXPECT_EQ(Game().game().multiplier2, 3);
}

// A hand is fanned inside its area however many cards it holds (the layout gives the area
// 397 x 471 card units round the slot), and up to three rows no later card covers the corner
// index (rank and suit) of an earlier one.
TEST(BlackJackHandFan, EveryCardStaysInTheAreaAndEveryCornerIndexInView)
{
    constexpr float area_left = (Cards::width - 397.0f) / 2.0f;
    constexpr float index_width = 48.0f;
    constexpr float index_height = 80.0f;
    for (size_t count = 1; count <= BlackJackHand::capacity; ++count) {
        std::vector<std::pair<float, float>> places(count);
        for (size_t n = 0; n < count; ++n) {
            auto& [x, y] = places[n];
            BlackJack::card_place(n, count, x, y);
            EXPECT_GE(x, area_left - 0.01f) << count << " cards, card " << n;
            EXPECT_LE(x + Cards::width, area_left + 397.0f + 0.01f) << count << " cards, card " << n;
            EXPECT_GE(y, 0.0f) << count << " cards, card " << n;
            EXPECT_LE(y + Cards::height, 471.0f + 0.01f) << count << " cards, card " << n;
        }
        if (count > 3 * BlackJack::cards_per_row)
            continue;
        for (size_t earlier = 0; earlier < count; ++earlier)
            for (size_t later = earlier + 1; later < count; ++later) {
                const auto [ex, ey] = places[earlier];
                const auto [lx, ly] = places[later];
                const bool covers = lx < ex + index_width && lx + Cards::width > ex && ly < ey + index_height
                    && ly + Cards::height > ey;
                EXPECT_FALSE(covers) << count << " cards: card " << later << " covers the index of card " << earlier;
            }
    }
}

TEST_F(HigherLowerBlackJackTest, ABankruptGameEndsOnTheBankruptScreenOnceTheLossScreenHasClosed)
{
    Enter(screen_bigger_smaller);
    Game().game().cash = 0;
    ShowFirst(8);
    Key(JX::Input::Code_WheelBackward);
    Next(rank_king);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen(*hilo) == screen_side_game_lost; }));
    bool poker_seen = false;
    ASSERT_TRUE(PlayUntil(
        [&] {
            poker_seen = poker_seen || CurrentId() == screen_poker;
            EXPECT_TRUE(CurrentId() != screen_game_over || SubScreen(*hilo) < 0);
            return CurrentId() == screen_game_over;
        },
        10.0));
    EXPECT_FALSE(poker_seen);
    EXPECT_TRUE(Game().game().game_finished);
}

} // namespace
