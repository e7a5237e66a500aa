// The poker table as the player meets it, with its real layout files: a hand from the deal to
// the result screens, the bet taken at the deal only, automatic hold, the bet screen before
// the deal only, keyboard play, the ends of a game (bankrupt, time over, the menu exit), and
// the strategy coach's marks, panel, note and tally.
#include "ScreenTestSupport.h"

#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "game/rules/CoachMode.h"
#include "game/rules/HoldAdvisor.h"
#include "game/rules/Card.h"
#include "game/rules/HandInfo.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/GameDescription.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/poker/Poker.h"
#include "game/screens/results/GameFinished.h"
#include "game/screens/results/GameOver.h"
#include "layout/Layout.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

using manager_test::TestState;
using screen_test::ScreenTest;
using namespace Tolvik;

namespace {

using Hand5 = std::array<Card, hand_size>;

// Builds a card from a suit and a rank with its third field false, so the test hands can be
// constexpr arrays. The expectations below read suit 0 as clubs, 1 as spades, 2 as hearts and 3 as
// diamonds, and rank 11 as a jack and 13 as a king.
constexpr Card C(int32_t suit, int32_t rank)
{
    return Card {suit, rank, false};
}

// Jacks in spades and hearts with three odd cards: a high pair.
constexpr Hand5 jacks_high {C(1, 11), C(2, 11), C(0, 4), C(3, 7), C(0, 9)};
// Jacks and fours: the same as jacks_high except that the fourth card is the four of diamonds.
constexpr Hand5 two_pairs {C(1, 11), C(2, 11), C(0, 4), C(3, 4), C(0, 9)};
// Five to nine in mixed suits; the table pays it on the deal.
constexpr Hand5 straight {C(0, 5), C(1, 6), C(2, 7), C(3, 8), C(0, 9)};
// A pair of threes, below jacks: it is lost if it is still the hand after the last draw.
constexpr Hand5 low_pair {C(0, 3), C(1, 3), C(2, 8), C(3, 10), C(0, 13)};
// No pair and no straight. The jack of spades and the nine of hearts (positions 0 and 2) are the
// cards that FirstAndThirdAdvisor names below.
constexpr Hand5 nothing {C(1, 11), C(1, 5), C(2, 9), C(3, 2), C(0, 13)};

// Opens the real poker table. Each test starts from a dealt-out table waiting for the deal, with
// the result screens registered as children.
class PokerTableTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The table is entered from the splash, as in the game.
        Register(screen_splash);
        manager->RegisterState(new Poker);
        manager->RegisterState(new GameOver);
        manager->RegisterState(new GameFinished);
        quit = Register(screen_quit);
        Frame();
        manager->SwitchTo(screen_poker);
        // The wait also requires a non-null current state, so the cast below never sees an empty
        // slot.
        ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_poker && manager->GetStates().Current(); }));
        table = static_cast<Poker*>(manager->GetStates().Current());
        // Waiting here means every test begins with the table idle, in phase_waiting and with
        // draws_at_deal draws left.
        ASSERT_TRUE(WaitForDeal());
    }

    PokerRules& Rules() { return table->rules(); }
    // True only when all three conditions hold. The draw count is read from the rules: the tests
    // see 1 after the deal and 0 after the first draw.
    bool Waiting(unsigned draws) { return Rules().phase() == PokerRules::phase_waiting && Rules().draws_left() == draws && Rules().idle(); }
    bool WaitForDeal() { return PlayUntil([&] { return Waiting(PokerRules::draws_at_deal); }); }
    // Id of the open child screen of the table; -1 when none is open.
    int SubScreen() { return table->Children().CurrentId(); }

    // Presses and releases "play" with the mouse; the reels of the positions not held run to
    // the given cards.
    void Play(const Hand5& cards)
    {
        // The press is held for one frame so the table sees it and starts the reels. The release
        // is processed in later frames.
        Set(*table, "play_down", 1);
        Frame();
        Set(*table, "play_down", 0);
        // Only the positions that are not held are spinning, so held cards keep their value. The
        // targets are written after the frame, once the reels have started.
        for (size_t i = 0; i < hand_size; ++i)
            if (Rules().reels()[i].is_spinning())
                Rules().reels()[i].target() = cards[i];
    }
    // Plays and waits until the reels have stopped and the table has rated them.
    void PlayAndSettle(const Hand5& cards)
    {
        Play(cards);
        // Stops on idle rules, on a phase at or past phase_lost, or on an open result screen. A
        // hand that ends at once (a straight on the deal, a bankrupt loss) never returns to idle
        // waiting.
        ASSERT_TRUE(PlayUntil([&] { return Rules().idle() || Rules().phase() >= PokerRules::phase_lost || SubScreen() >= 0; }));
    }
    // Bit i of the mask sets hold i, so bit 0 is the first card. Every position is written, so
    // bits that are clear release earlier holds. For example, 0b00001 holds only the first card.
    void Hold(unsigned mask)
    {
        for (unsigned i = 0; i < hand_size; ++i) {
            const std::string name = "hold" + std::to_string(i) + "_down";
            Set(*table, name.c_str(), (mask >> i) & 1u);
        }
    }
    // Joins led0 to led4 into one string of digits. For example, after two pairs are dealt the
    // string is "11110".
    std::string Lamps()
    {
        std::string lamps;
        for (int i = 0; i < 5; ++i)
            lamps += std::to_string(Int(*table, ("led" + std::to_string(i)).c_str()));
        return lamps;
    }
    // Closes the open result screen the way the player does.
    void Collect()
    {
        ASSERT_EQ(SubScreen(), screen_poker_won);
        JX::GameState* win = table->Children().Current();
        Set(*win, "cashin_click", 1);
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }));
    }

    // Set in SetUp from the current state once it is the poker screen.
    Poker* table = nullptr;
    // The state Register returned for screen_quit, which the exit tests reach.
    TestState* quit = nullptr;
};

// With a bet of 5 and a two-pairs multiplier m, cash c becomes c-5 at the deal and c-5+5m only
// after Collect.
TEST_F(PokerTableTest, AHandWithTwoPairsIsPaidAfterTheLastDrawAsBetTimesTheirMultiplier)
{
    Game().game().bet = 5;
    const int64_t cash = Game().game().cash;
    EXPECT_EQ(Int(*table, "haswin"), 0) << "no win shows before a hand";
    PlayAndSettle(two_pairs);
    EXPECT_EQ(Game().game().cash, cash - 5) << "the bet is taken at the deal";
    ASSERT_TRUE(Waiting(1)) << "two pairs are not paid before the last draw";
    EXPECT_EQ(SubScreen(), -1);
    // These are the lamps of a dealt hand with one draw left.
    EXPECT_EQ(Lamps(), "11110");

    // Holding all five ends the hand without a draw.
    Hold(PokerRules::all_held);
    PlayAndSettle(two_pairs);
    EXPECT_EQ(Game().game().cash, cash - 5) << "no bet at a draw";
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_poker_won; }));
    // The win is bet times multiplier, worked out before any cash moves.
    EXPECT_EQ(Game().win_sum(), 5 * hand_info(hand_two_pairs).pay_multiplier);
    EXPECT_EQ(Int(*table, "haswin"), 1) << "the win shows beside the win screen";
    Collect();
    // The int64_t cast keeps the expected value in the type of cash.
    EXPECT_EQ(Game().game().cash, cash - 5 + 5 * int64_t(hand_info(hand_two_pairs).pay_multiplier));
    EXPECT_TRUE(WaitForDeal());
    EXPECT_EQ(Int(*table, "haswin"), 0) << "collected: no win until the next one";
}

// A high pair made by the first draw is not paid. The table offers the second draw first, and pays
// only after that.
TEST_F(PokerTableTest, AHighPairAfterTheFirstDrawWaitsForTheLastDraw)
{
    PlayAndSettle(nothing);
    ASSERT_TRUE(Waiting(1));
    // Holding the first card keeps the jack of spades, which jacks_high has in the same place.
    Hold(0b00001);
    Play(jacks_high);
    ASSERT_TRUE(PlayUntil([&] { return Rules().idle(); }));
    EXPECT_TRUE(Waiting(0)) << "the pair is offered one more draw";
    EXPECT_EQ(SubScreen(), -1);
    Hold(PokerRules::all_held);
    Play(jacks_high);
    EXPECT_TRUE(PlayUntil([&] { return SubScreen() == screen_poker_won; }));
}

// A straight on the deal ends the hand: the pay multiplier is set and no draws are left.
TEST_F(PokerTableTest, AStraightOnTheDealIsPaidAtOnce)
{
    PlayAndSettle(straight);
    EXPECT_TRUE(PlayUntil([&] { return SubScreen() == screen_poker_won; }));
    EXPECT_EQ(Game().game().multiplier, int64_t(hand_info(hand_straight).pay_multiplier));
    EXPECT_EQ(Rules().draws_left(), 0u);
}

// The default bet here is 1, as the cash falls by exactly 1.
TEST_F(PokerTableTest, ALowPairAfterTheLastDrawLosesAndTheLossScreenClosesByItself)
{
    const int64_t cash = Game().game().cash;
    PlayAndSettle(low_pair);
    Hold(PokerRules::all_held);
    PlayAndSettle(low_pair);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_poker_lost; }));
    EXPECT_EQ(Game().game().cash, cash - 1);
    EXPECT_EQ(Int(*table, "haswin"), 0) << "a lost hand shows no win";
    // No click is made. The loss screen must close within 5 seconds of play by itself, after which
    // the next deal waits.
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }, 5.0)) << "the loss screen stays";
    EXPECT_TRUE(WaitForDeal());
}

// Autohold presses the holds for the cards it marks, and it marks them only when the deal wins. In
// each case the hand is then finished by holding all five. A win is collected, and a loss closes
// by itself, so the next case starts at a deal.
TEST_F(PokerTableTest, AutoholdPressesTheMarkedCardsOfAWinningDealOnly)
{
    struct Case {
        const char* name;
        Hand5 deal;
        const char* holds;
    };
    const Case cases[] = {{"high pair", jacks_high, "11000"}, {"nothing", nothing, "00000"}};
    // The in-game options of the table registered the setting.
    ASSERT_TRUE(JX::Settings::instance().set("autohold", "1"));
    for (const Case& c : cases) {
        PlayAndSettle(c.deal);
        std::string holds;
        for (int i = 0; i < 5; ++i)
            holds += std::to_string(Int(*table, ("hold" + std::to_string(i) + "_down").c_str()));
        EXPECT_EQ(holds, c.holds) << c.name;
        // Holding all five overrides whatever autohold pressed, so the hand ends without changing
        // the cards.
        Hold(PokerRules::all_held);
        PlayAndSettle(c.deal);
        ASSERT_TRUE(PlayUntil([&] { return SubScreen() >= 0; })) << c.name;
        if (SubScreen() == screen_poker_won)
            Collect();
        ASSERT_TRUE(WaitForDeal()) << c.name;
    }
}

// Turns on autohold through the options child screen, not through Settings. The setting therefore
// reaches the table the way the player sets it.
TEST_F(PokerTableTest, AutoholdTurnedOnInTheOptionsHoldsTheNextWinningDeal)
{
    table->open_options();
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_options && table->Children().Current(); }));
    JX::GameState* options = table->Children().Current();
    Set(*options, "autohold", 1);
    // The frame lets the options screen read the autohold variable before back_click closes it.
    Frame();
    Set(*options, "back_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }));
    PlayAndSettle(jacks_high);
    std::string holds;
    for (int i = 0; i < 5; ++i)
        holds += std::to_string(Int(*table, ("hold" + std::to_string(i) + "_down").c_str()));
    EXPECT_EQ(holds, "11000");
}

// The bet screen opens while allow_adjust is 1 and closes on okay. Once a hand is under way,
// allow_adjust is 0 and a click is dropped.
TEST_F(PokerTableTest, TheBetScreenOpensOnlyWhileTheTableWaitsForTheDeal)
{
    EXPECT_EQ(Int(*table, "allow_adjust"), 1);
    Set(*table, "adjustbet_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_adjust_bet; }, 1.0));
    JX::GameState* bet = table->Children().Current();
    Set(*bet, "okay_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }, 2.0));

    PlayAndSettle(nothing);
    ASSERT_TRUE(Waiting(1));
    EXPECT_EQ(Int(*table, "allow_adjust"), 0);
    Set(*table, "adjustbet_click", 1);
    // Half a second gives the table time to open a screen if it were going to.
    PlayFor(0.5);
    EXPECT_EQ(SubScreen(), -1);
    EXPECT_EQ(Int(*table, "adjustbet_click"), 0) << "a refused click is not kept for later";
}

// The focus glow of the main layout follows which screen has the keys.
TEST_F(PokerTableTest, TheTableHidesItsFocusGlowWhileTheBetScreenIsOverIt)
{
    JX::Layout& layout = *table->GetLayout(JX::GameState::Slot_Main);
    EXPECT_TRUE(layout.focusShown);
    Set(*table, "adjustbet_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() == screen_adjust_bet; }, 1.0));
    // One more frame after the child opens lets the table update focusShown.
    Frame();
    EXPECT_FALSE(layout.focusShown) << "the bet screen takes the keys";
    Set(*table->Children().Current(), "okay_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return SubScreen() < 0; }, 2.0));
    Frame();
    EXPECT_TRUE(layout.focusShown);
}

// Enter sets play_click alone and deals. A mouse press sets play_down and then play_click on
// release, and that pair must act once.
TEST_F(PokerTableTest, EnterDealsOnceAndTheClickEndingAPressDoesNotDealAgain)
{
    const int64_t cash = Game().game().cash;
    // Enter: a click without a press.
    Set(*table, "play_click", 1);
    Frame();
    EXPECT_EQ(Game().game().cash, cash - 1);
    // A dealt straight or better would end the hand at once: deal a hand that draws on.
    for (size_t i = 0; i < hand_size; ++i)
        Rules().reels()[i].target() = nothing[i];
    ASSERT_TRUE(PlayUntil([&] { return Waiting(1); }));

    // A mouse press deals; its release (down off, then the click) while the reels run does not draw.
    Set(*table, "play_down", 1);
    Frame();
    Set(*table, "play_down", 0);
    Set(*table, "play_click", 1);
    ASSERT_TRUE(PlayUntil([&] { return Rules().idle(); }));
    PlayFor(0.2);
    EXPECT_TRUE(Waiting(0) || SubScreen() >= 0) << "one draw, not two";
}

// While a switch is in progress, clicked() reports nothing and leaves the variable set in the
// layout.
TEST_F(PokerTableTest, AClickWhileTheScreensSwitchIsNotSeenAndStaysInTheLayout)
{
    Set(*table, "adjustbet_click", 1);
    manager->SwitchTo(screen_quit);
    // The check must fall inside the switch; the assert makes sure it does.
    ASSERT_TRUE(manager->GetStates().IsSwitching());
    EXPECT_FALSE(table->clicked("adjustbet"));
    EXPECT_EQ(Int(*table, "adjustbet_click"), 1);
}

// With cash 1 and a bet of 1 the deal leaves 0, so a lost hand cannot pay another bet.
TEST_F(PokerTableTest, ABankruptGameEndsOnTheBankruptScreen)
{
    Game().game().cash = 1;
    PlayAndSettle(low_pair);
    Hold(PokerRules::all_held);
    PlayAndSettle(low_pair);
    EXPECT_TRUE(PlayUntil([&] { return CurrentId() == screen_game_over; }));
}

// The time runs out in the middle of the hand. The table stays until the hand ends, then shows the
// game-finished layout for mode 1.
TEST_F(PokerTableTest, ATimedGameEndsOnlyBetweenHands)
{
    Game().game().mode = 1;
    Game().set_current_mode(1);
    PlayAndSettle(nothing);
    ASSERT_TRUE(Waiting(1));
    // The time limit is set after the deal, so the deal itself never runs against it.
    Game().game().game_time = 0.05f;
    PlayFor(0.5);
    EXPECT_EQ(CurrentId(), screen_poker) << "the hand is played out first";
    Hold(PokerRules::all_held);
    PlayAndSettle(nothing);
    EXPECT_TRUE(PlayUntil([&] { return CurrentId() == screen_game_finished; }));
    const std::string shown = Main(*manager->GetStates().Current()).filePath.c_str();
    EXPECT_TRUE(shown.ends_with(GameFinished::layout_for_mode(1))) << shown;
}

TEST_F(PokerTableTest, TheStatusBarMenuExitSavesTheGameAndQuitsWithoutAMainMenu)
{
    Game().game().cash = 4321;
    // The status bar's own layout raises "finished", as its menu exit would.
    JX::Layout* bar = table->status_bar().layout();
    ASSERT_NE(bar, nullptr);
    bar->SetVariableInt("finished", 1);
    ASSERT_TRUE(PlayUntil([&] { return CurrentId() == screen_quit; }, 3.0));
    // The stored game of open_mode holding 4321 shows that the cash was saved before the quit.
    EXPECT_EQ(Game().stored(open_mode)->cash, 4321);
}

// Each target picks its exit layout, or none. gamble_lost picks pik over heart for the
// bigger-smaller screen.
TEST_F(PokerTableTest, TheExitTransitionFollowsTheTargetAndOnlyMenusAndEndsSaveTheGame)
{
    struct Case {
        int target;
        bool gamble_lost;
        const char* exit;
        bool saves;
    };
    const Case cases[] = {
        {screen_main_menu, false, "layout_exit_chip2.xml", true},
        {screen_game_over, false, "layout_exit_chip2.xml", true},
        {screen_game_finished, false, "layout_exit_chip1.xml", true},
        {screen_achievements, false, nullptr, false},
        {screen_close, false, nullptr, false},
        {screen_bigger_smaller, false, "layout_exit_heart.xml", false},
        {screen_bigger_smaller, true, "layout_exit_pik.xml", false},
    };
    for (const Case& c : cases) {
        // Writes a minimal layout with one animation so that the exit file can be loaded.
        if (c.exit)
            WriteResource(c.exit, "<layout><animation/></layout>");
        // With a stored cash of 1 and a current cash of 777, the stored value is 777 only if
        // PrepareLeave saved the game.
        Game().stored(open_mode)->cash = 1;
        Game().game().cash = 777;
        set_gamble_lost(c.gamble_lost);
        EXPECT_TRUE(table->PrepareLeave(c.target));
        const JX::Layout* exit = table->GetLayout(JX::GameState::Slot_Leave);
        if (c.exit)
            EXPECT_TRUE(exit && std::string(exit->filePath.c_str()).ends_with(c.exit)) << "target " << c.target;
        else
            EXPECT_EQ(exit, nullptr) << "target " << c.target;
        EXPECT_EQ(Game().stored(open_mode)->cash == 777, c.saves) << "target " << c.target;
    }
}

// The deal takes the bet of 1 from 990, giving the 989 in the line. The marks 11000 are the two
// jacks.
TEST_F(PokerTableTest, TheGameLineDescribesTheTable)
{
    Game().game().cash = 990;
    PlayAndSettle(jacks_high);
    JX::TString line;
    describe_game(line);
    EXPECT_STREQ(line.c_str(),
        "game mode 0 cash 989 bet 1 win 1 mult1 1 mult2 1 level 0 frust 0.1000 draws 1 phase 3 cards JS JH 4C 7D 9C "
        "rank 1 winning 1 marks 11000");
}

// Every decision's best hold keeps the first and the third card (worth 2 bets); the other
// holds are worth less the fewer cards they keep.
class FirstAndThirdAdvisor final : public HoldAdvisor {
public:
    // Bits 0 and 2: the first and the third card.
    static constexpr unsigned best = 0b00101;

    // Ignores the hand. The best hold is worth 2.0 and hold h is worth 0.5+0.01h, so all five (31)
    // is worth 0.81 and all but the first (30) is worth 0.80. The ranking is the indices sorted by
    // falling value; the stable sort keeps index order between equal values.
    HoldAdvice advise(const Hand&, unsigned, CardSet) const override
    {
        HoldAdvice advice;
        advice.valid = true;
        for (unsigned hold = 0; hold < HoldAdvice::hold_count; ++hold)
            advice.values[hold] = hold == best ? 2.0 : 0.5 + 0.01 * hold;
        std::iota(advice.ranking.begin(), advice.ranking.end(), uint8_t {0});
        std::stable_sort(advice.ranking.begin(), advice.ranking.end(),
            [&](uint8_t a, uint8_t b) { return advice.values[a] > advice.values[b]; });
        return advice;
    }
};

// Adds an English locale with the coach's texts and "." as the decimal mark, and points the coach
// at the fixed advisor.
class StrategyCoachTableTest : public PokerTableTest {
protected:
    void SetUp() override
    {
        PokerTableTest::SetUp();
        WriteResource("locale_en.xml",
            "<locale><coach_nothing value='nothing'/><coach_best value='Best: hold %s'/>"
            "<coach_gave_up value='This hold gave up %s bets.'/>"
            "<coach_tally value='Right %s, wrong %s, cost %s bets'/><decimal_mark value='.'/></locale>");
        // The locale is loaded again so the texts just written are used.
        JX::LocaleManager::instance().Load();
        table->coach().use(&advisor);
        // The frame lets the table take in the new advisor and texts.
        Frame();
    }
    void Coach(CoachMode mode)
    {
        // The frame lets the table read the new mode.
        manager->GetSettings().setInt(coach_setting, static_cast<int>(mode));
        Frame();
    }
    void Key(int code)
    {
        // The key is sent for one frame, then Code_None is sent.
        manager->DispatchEvent(code);
        Frame();
        manager->DispatchEvent(JX::Input::Code_None);
    }
    std::string Marks()
    {
        std::string marks;
        for (int i = 0; i < 5; ++i)
            marks += std::to_string(Int(*table, ("coach_mark" + std::to_string(i)).c_str()));
        return marks;
    }

    // The table's coach is given this advisor's address in SetUp.
    FirstAndThirdAdvisor advisor;
};

// Marks show the best hold only in hints mode, and only while the table waits for a draw. They do
// not press any holds.
TEST_F(StrategyCoachTableTest, TheBestHoldIsMarkedBeforeEachDrawOnlyWithHints)
{
    EXPECT_EQ(manager->GetSettings().get(coach_setting), "0") << "the coach is off by default";
    PlayAndSettle(nothing);
    ASSERT_TRUE(Waiting(1));
    const struct Case {
        CoachMode mode;
        const char* marks;
    } cases[] = {{CoachMode::off, "00000"}, {CoachMode::trainer, "00000"}, {CoachMode::hints, "10100"}};
    for (const Case& c : cases) {
        Coach(c.mode);
        EXPECT_EQ(Marks(), c.marks) << "coach " << static_cast<int>(c.mode);
    }
    EXPECT_EQ(Int(*table, "hold0_down") + Int(*table, "hold2_down"), 0) << "hints hold nothing";

    Play(jacks_high);
    Frame();
    EXPECT_EQ(Marks(), "00000") << "no marks while the reels turn";
    ASSERT_TRUE(PlayUntil([&] { return Rules().idle(); }));
    Frame();
    EXPECT_EQ(Marks(), "10100") << "the last draw is marked too";
}

// The panel lists the three best holds as cards and values with two decimals. It opens only in
// hints mode, and C or a draw closes it.
TEST_F(StrategyCoachTableTest, CTogglesThePanelOfTheThreeBestHoldsWhileHintsAreOn)
{
    PlayAndSettle(nothing);
    ASSERT_TRUE(Waiting(1));
    Key(JX::Input::Code_Coach);
    EXPECT_EQ(Int(*table, "coach_panel"), 0) << "no panel while the coach is off";

    Coach(CoachMode::hints);
    Key(JX::Input::Code_Coach);
    ASSERT_EQ(Int(*table, "coach_panel"), 1);
    // Jack of spades, nine of hearts; then all five, then all but the first card.
    EXPECT_EQ(Text(*table, "coach_hold1"), "J\u2660 9\u2665");
    EXPECT_EQ(Text(*table, "coach_value1"), "2.00");
    EXPECT_EQ(Text(*table, "coach_hold2"), "J\u2660 5\u2660 9\u2665 2\u2666 K\u2663");
    EXPECT_EQ(Text(*table, "coach_value2"), "0.81");
    EXPECT_EQ(Text(*table, "coach_value3"), "0.80");
    Key(JX::Input::Code_Coach);
    EXPECT_EQ(Int(*table, "coach_panel"), 0) << "C again closes it";

    Key(JX::Input::Code_Coach);
    ASSERT_EQ(Int(*table, "coach_panel"), 1);
    Play(jacks_high);
    Frame();
    EXPECT_EQ(Int(*table, "coach_panel"), 0) << "a draw closes the panel";
}

TEST_F(StrategyCoachTableTest, TheTrainerNamesTheBestHoldAfterAWorseDrawAndKeepsTheTally)
{
    Coach(CoachMode::trainer);
    EXPECT_EQ(Int(*table, "coach_trainer"), 1) << "the tally shows in the trainer";
    PlayAndSettle(nothing);
    ASSERT_TRUE(Waiting(1));
    Hold(0b00001);
    Play(jacks_high);
    Frame();
    EXPECT_EQ(Int(*table, "coach_note"), 1);
    EXPECT_EQ(Text(*table, "coach_note1"), "Best: hold J\u2660 9\u2665");
    EXPECT_EQ(Text(*table, "coach_note2"), "This hold gave up 1.49 bets.");
    EXPECT_EQ(Text(*table, "coach_tally"), "Right 0, wrong 1, cost 1.49 bets");
    EXPECT_EQ(Marks(), "00000") << "the trainer shows no marks";

    // The best hold at the last draw: no note, one more right.
    ASSERT_TRUE(PlayUntil([&] { return Waiting(0); }));
    Hold(FirstAndThirdAdvisor::best);
    Play(jacks_high);
    Frame();
    EXPECT_EQ(Int(*table, "coach_note"), 0);
    EXPECT_EQ(Text(*table, "coach_tally"), "Right 1, wrong 1, cost 1.49 bets");
    EXPECT_EQ(table->coach().tally().right, 1u);
    EXPECT_EQ(table->coach().tally().wrong, 1u);
}

} // namespace
