// One visit of a risk ladder without a screen: the intro light and its music, the head start,
// climbing and its multipliers, taking half, the cash-in and where each rung leads, the loss,
// the alphas of the pictures, and the cash-in clicks the ladder does not take.
#include "GameplayTestSupport.h"
#include "RiskTestSupport.h"

#include "game/rules/AchievementTable.h"
#include "game/rules/RiskLadder.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace Tolvik {
namespace {

using test::FakeLadderView;
using test::GameplayFixture;
using test::ScriptedDraws;

// One 60 Hz frame, so 60 calls to frames(1) are one second.
constexpr float frame = 1.0f / 60.0f;

// Each test builds one ladder over the fixture's controller and checks phases, view states, sounds
// and payouts. The draws are scripted, so every press has a known outcome.
class RiskLadderTest : public GameplayFixture {
protected:
    void SetUp() override
    {
        // With bet 10 and multiplier 1 the hand's win is 10, and each rung multiplies it. For
        // example, multiplier2 4 gives win_sum 40.
        start(open_mode);
        // A hand of 10 that won a pair (x1): the win is 10.
        game().bet = 10;
        game().cash = 90;
        game().multiplier = 1;
        game().frustometer = 0.1f;
    }

    RiskLadder& make(RiskLadderKind kind)
    {
        // emplace destroys any earlier ladder, so looping cases each get a fresh one. enter() must
        // run before the first update.
        ladder.emplace(kind, controller, view, draws);
        ladder->enter();
        return *ladder;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            ladder->update(frame);
    }

    // Through the intro (skipped with "risk") onto the climb: the needle starts at needle,
    // with the head start's float draws given (rung 1 on both: a failed test of 0.99).
    void climb_from(float needle, unsigned head_start_floats = 2)
    {
        // One frame takes the ladder out of setup here; the assertion catches the case where the
        // view holds the intro back.
        frames(1);
        ASSERT_EQ(ladder->phase(), RiskLadder::phase_intro);
        // Draws are consumed in the order queued: first the needle's start, then one float per
        // head-start test.
        draws.add_floats({needle});
        for (unsigned i = 0; i < head_start_floats; ++i)
            draws.add_floats({0.99f});
        // A risk click during the intro hurries it, going to release in this frame and to waiting
        // in the next.
        view.risk_click = true;
        frames(1);
        ASSERT_EQ(ladder->phase(), RiskLadder::phase_release);
        frames(1);
        ASSERT_EQ(ladder->phase(), RiskLadder::phase_waiting);
    }

    // A press that the draws make a sure win (frustometer 1, centre 0.75, no veto), then
    // frames until the rung is reached; the needle is high when pressed.
    void win_press()
    {
        press_to_win();
        frames(1);
        ASSERT_EQ(ladder->phase(), RiskLadder::phase_blink);
        wait_for_needle_high();
    }

    // The press, decided as a win in its frame.
    void press_to_win()
    {
        game().frustometer = 1.0f;
        // The queued values are the ones the helper's comment describes: a sure win when the
        // frustometer is 1.
        draws.add_floats({0.5f, 0.99f});
        draws.add_words({5});
        view.risk_click = true;
        frames(1);
        // The outcome is fixed in the pressing frame, before the needle finishes its swing.
        ASSERT_TRUE(ladder->decided_win());
    }

    // After a blink the ladder waits again; the needle comes round above the middle.
    void wait_for_needle_high()
    {
        // After the top rung the ladder is leaving and never waits again, so there is nothing to
        // wait for.
        if (ladder->leaving())
            return;
        // The 200-frame bound turns a stuck needle into a failure instead of a hang. Waiting for a
        // needle above 0.8 makes the next press start with the needle high.
        for (int i = 0; i < 200 && !(ladder->phase() == RiskLadder::phase_waiting && ladder->needle() > 0.8f); ++i)
            frames(1);
        ASSERT_EQ(ladder->phase(), RiskLadder::phase_waiting);
    }

    ScriptedDraws draws;
    FakeLadderView view;
    // Declared after draws and view, so the ladder is destroyed before the objects passed to its
    // constructor.
    std::optional<RiskLadder> ladder;
};

TEST_F(RiskLadderTest, TheIntroWaitsForTheTransitionThenRunsTheLightWithItsMusic)
{
    make(RiskLadderKind::all_or_nothing);
    // With the view's transition unfinished, the ladder stays in setup; the dimmed intro states
    // are still shown.
    view.intro_finished = false;
    frames(3);
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_setup);
    EXPECT_EQ(view.states[RiskLadderView::risk], RiskLadderView::intro_risk);
    EXPECT_EQ(view.states[RiskLadderView::share], RiskLadderView::intro_dimmed);
    EXPECT_EQ(view.states[RiskLadderView::cashin], RiskLadderView::intro_dimmed);
    EXPECT_EQ(view.music_starts, 0);
    view.intro_finished = true;
    frames(1);
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_intro);
    EXPECT_EQ(view.hints, (std::vector<uint32_t> {10}));

    // The light moves on 12 times a second over the five pictures, from picture 1.
    std::vector<unsigned> lit;
    // 30 frames are half a second, and at 12 steps a second the light moves 6 times: 7 distinct
    // entries starting from picture 1.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (lit.empty() || lit.back() != ladder->rung())
            lit.push_back(ladder->rung());
        EXPECT_EQ(ladder->picture_alpha(ladder->rung()), 1.0f);
        // The light moves to the next picture with a modulo 5 wrap, so after picture 4 it goes
        // back to 0.
        EXPECT_FLOAT_EQ(ladder->picture_alpha((ladder->rung() + 1) % 5), RiskLadder::dimmed_alpha);
    }
    EXPECT_EQ(lit, (std::vector<unsigned> {1, 2, 3, 4, 0, 1, 2}));
    EXPECT_EQ(view.music_starts, 1);
    EXPECT_EQ(view.music_stops, 0);

    // After 3.2 s the needle starts on its own.
    draws.add_floats({0.3f, 0.99f, 0.99f});
    // 3.2 s is 192 frames, so the bound of 200 leaves a small margin.
    for (int i = 0; i < 200 && ladder->phase() == RiskLadder::phase_intro; ++i)
        frames(1);
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_release);
    EXPECT_EQ(view.music_stops, 1);
    EXPECT_EQ(ladder->rung(), 1u);
    EXPECT_EQ(view.states[RiskLadderView::risk], RiskLadderView::risk_look);
    EXPECT_EQ(view.states[RiskLadderView::share], RiskLadderView::hidden) << "no half to take on rung 1";
    EXPECT_EQ(view.states[RiskLadderView::cashin], RiskLadderView::hidden) << "nothing to collect on rung 1";
}

// A hurried intro starts the needle at once, from the same draws as after the whole intro;
// elsewhere hurrying changes nothing.
TEST_F(RiskLadderTest, AHurriedIntroStartsTheNeedleAtOnce)
{
    make(RiskLadderKind::all_or_nothing);
    // Ignored in setup; the hurry only works once the intro has started.
    ladder->end_intro();
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_setup) << "not before the intro";
    frames(2);
    ASSERT_EQ(ladder->phase(), RiskLadder::phase_intro);
    draws.add_floats({0.3f, 0.99f, 0.99f});
    ladder->end_intro();
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_release);
    // The needle starts from the first queued float, as it does after a full intro.
    EXPECT_FLOAT_EQ(ladder->needle(), 0.3f);
    EXPECT_EQ(ladder->rung(), 1u);
    EXPECT_EQ(view.music_stops, 1);
    // A second hurry while in release does nothing; the needle is not restarted from a new draw.
    ladder->end_intro();
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_release);
    EXPECT_FLOAT_EQ(ladder->needle(), 0.3f) << "no second start";
}

TEST_F(RiskLadderTest, AHeadStartOnTheStakeLadderSetsItsMultiplier)
{
    make(RiskLadderKind::all_or_nothing);
    frames(1);
    // Needle 0.3; x, the test (passes), y = 0.3: rung 3.
    draws.add_floats({0.3f, 0.0f, 0.1f, 0.0f, 0.3f});
    view.risk_click = true;
    frames(1);
    EXPECT_EQ(ladder->rung(), 3u);
    // Rung 3 gives multiplier2 4, so the win is 10 × 4 = 40. Share and cash-in are both offered
    // from rung 3.
    EXPECT_EQ(game().multiplier2, 4);
    EXPECT_EQ(controller.win_sum(), 40);
    EXPECT_EQ(view.states[RiskLadderView::share], RiskLadderView::offered);
    EXPECT_EQ(view.states[RiskLadderView::cashin], RiskLadderView::offered);
}

TEST_F(RiskLadderTest, ClimbingSetsTheMultipliersAndTheTopLeadsOnWithoutPaying)
{
    make(RiskLadderKind::all_or_nothing);
    // The two 0.99 head-start tests fail, so the climb begins on rung 1.
    climb_from(0.9f);
    const int64_t cash = game().cash;
    // Multipliers for rungs 2 to 5. Rung 5 gives 10 × 5 = 50, the win_sum checked after leaving.
    const int64_t expected[] = {2, 4, 5, 5};
    for (unsigned rung = 2; rung <= 5; ++rung) {
        win_press();
        if (rung < 5) {
            EXPECT_EQ(ladder->rung(), rung);
            EXPECT_EQ(game().multiplier2, expected[rung - 2]) << "rung " << rung;
            EXPECT_TRUE(view.exits.empty());
        }
    }
    EXPECT_EQ(ladder->rung(), 5u);
    EXPECT_EQ(game().multiplier2, 5);
    // Reaching rung 5 exits to the side-game ladder instead of paying out.
    EXPECT_EQ(view.exits, (std::vector<RiskExit> {RiskExit::time_to_gamble}));
    EXPECT_TRUE(ladder->leaving());
    ladder->leave();
    EXPECT_EQ(game().cash, cash) << "the next ladder plays on with the win";
    EXPECT_EQ(controller.win_sum(), 50);
    std::vector<unsigned> won;
    for (unsigned sound : view.sounds)
        if (sound == risk_won_sound)
            won.push_back(sound);
    // Climbing from rung 1 to rung 5 wins four rungs, so four "won" sounds.
    EXPECT_EQ(won.size(), 4u) << "one \"won\" a rung";
}

TEST_F(RiskLadderTest, TheNeedlePlaysTheSoundsOfTheRungItIsOn)
{
    make(RiskLadderKind::all_or_nothing);
    climb_from(0.9f);
    win_press();
    ASSERT_EQ(ladder->rung(), 2u);
    view.sounds.clear();
    // One second of needle sweeps on rung 2.
    frames(60);
    std::multiset<unsigned> heard(view.sounds.begin(), view.sounds.end());
    EXPECT_EQ(heard, (std::multiset<unsigned> {4, 4, 5, 5})) << "a second of sweeps: \"risiko2a\" and \"risiko2b\" twice";
}

TEST_F(RiskLadderTest, TakingHalfOnRungThreePaysHalfAtOnceAndStartsOver)
{
    make(RiskLadderKind::all_or_nothing);
    climb_from(0.9f);
    win_press();
    // Two wins from rung 1 reach rung 3, where the win is 10 × 4 = 40.
    win_press();
    ASSERT_EQ(ladder->rung(), 3u);
    ASSERT_EQ(controller.win_sum(), 40);
    const int64_t cash = game().cash;
    view.share_click = true;
    // The share click moves into phase_share, and the payout happens on the next frame.
    frames(1);
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_share);
    frames(1);
    // Half of 40 is 20. The multiplier goes back to 1, so win_sum falls back to the hand's 10 and
    // the climb restarts on rung 1 with a blink.
    EXPECT_EQ(game().cash, cash + 20) << "half the win of rung 3";
    EXPECT_EQ(game().multiplier2, 1);
    EXPECT_EQ(controller.win_sum(), 10) << "the hand's win stays in play";
    EXPECT_EQ(ladder->rung(), 1u);
    EXPECT_EQ(ladder->shares(), 1u);
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_blink);
    EXPECT_TRUE(view.exits.empty());
    EXPECT_EQ(view.sounds.back(), risk_won_sound);
}

TEST_F(RiskLadderTest, ShareIsNotTakenBelowRungThreeNorOnTheSideGameLadder)
{
    for (const RiskLadderKind kind : {RiskLadderKind::all_or_nothing, RiskLadderKind::time_to_gamble}) {
        make(kind);
        // The side-game ladder's head start takes one float, the stake ladder's takes two.
        climb_from(0.9f, kind == RiskLadderKind::all_or_nothing ? 2 : 1);
        const int64_t cash = game().cash;
        view.share_click = true;
        frames(1);
        EXPECT_EQ(ladder->phase(), RiskLadder::phase_waiting);
        EXPECT_EQ(game().cash, cash);
        EXPECT_EQ(view.states[RiskLadderView::share], RiskLadderView::hidden);
    }
}

TEST_F(RiskLadderTest, CollectingPaysWhenTheLadderIsLeftAndUnlocksTheTopRungs)
{
    // Wins from rung 1 give rungs 2, 3 and 4, paying 10 × 2 = 20, 10 × 4 = 40 and 10 × 5 = 50.
    // Only rungs 3 and 4 unlock an achievement.
    const struct Case {
        unsigned wins;
        int64_t paid;
        std::vector<uint32_t> unlocked;
    } cases[] = {
        {1, 20, {}},
        {2, 40, {aid_cash_in_risk_x4}},
        {3, 50, {aid_cash_in_risk_x5}},
    };
    for (const Case& c : cases) {
        // Each case resets the game values, the earned set and the fake view, so an earlier case
        // cannot leak into the next.
        SetUp();
        host.earned.clear();
        view = FakeLadderView();
        make(RiskLadderKind::all_or_nothing);
        climb_from(0.9f);
        for (unsigned i = 0; i < c.wins; ++i)
            win_press();
        const int64_t cash = game().cash;
        view.cashin_click = true;
        frames(1);
        EXPECT_EQ(view.exits, (std::vector<RiskExit> {RiskExit::poker_table})) << c.wins;
        // Cash-in only picks the exit; the payout happens in leave().
        EXPECT_EQ(game().cash, cash) << "nothing paid before leaving";
        ladder->leave();
        EXPECT_EQ(game().cash, cash + c.paid) << c.wins;
        EXPECT_EQ(std::vector<uint32_t>(host.earned.begin(), host.earned.end()), c.unlocked) << c.wins;
        // A second leave() must not pay the win again.
        ladder->leave();
        EXPECT_EQ(game().cash, cash + c.paid) << "paid once";
    }
}

// Once a timed game's time has run out, the press being decided settles and no
// new press is taken: the ladder collects the win and leaves for the table.
TEST_F(RiskLadderTest, WhenTheTimeRunsOutTheLadderSettlesAndCollects)
{
    start(1);
    // SetUp restarts in open_mode, so mode is set back to 1 afterwards.
    SetUp();
    game().mode = 1;
    make(RiskLadderKind::all_or_nothing);
    climb_from(0.9f);
    press_to_win();
    game().game_time = 0.0f;
    // A game_time of 0 plus check_end ends the timed game while a press is still being decided.
    controller.check_end();
    frames(1);
    EXPECT_TRUE(view.exits.empty()) << "the press being decided still settles";
    // Further risk clicks start no new press; the loop just runs frames until the ladder leaves,
    // with a 200-frame bound.
    for (int i = 0; i < 200 && view.exits.empty(); ++i) {
        view.risk_click = true;
        frames(1);
    }
    EXPECT_EQ(view.exits, (std::vector<RiskExit> {RiskExit::poker_table}));
    const int64_t cash = game().cash;
    ladder->leave();
    // The settled rung is 2, so 10 × 2 = 20 is collected.
    EXPECT_EQ(game().cash, cash + 20) << "the win of the settled rung is collected";
}

TEST_F(RiskLadderTest, EachRungOfTheSideGameLadderStartsItsGameWithoutPaying)
{
    const struct Case {
        uint32_t word; // the head start's rung: word % 3 + 2
        RiskExit exit;
        uint32_t achievement;
    } cases[] = {
        {0, RiskExit::roulette, aid_roulette},
        {1, RiskExit::blackjack, aid_blackjack},
        {2, RiskExit::higher_lower, aid_higherlower},
    };
    for (const Case& c : cases) {
        host.earned.clear();
        view = FakeLadderView();
        make(RiskLadderKind::time_to_gamble);
        frames(1);
        // The 0.9 float is the needle's start; the word then picks the head-start rung.
        draws.add_floats({0.9f, 0.0f});
        draws.add_words({c.word});
        view.risk_click = true;
        // Two frames: release, then waiting on the chosen rung.
        frames(2);
        EXPECT_EQ(view.states[RiskLadderView::cashin], RiskLadderView::offered);
        const int64_t cash = game().cash;
        view.cashin_click = true;
        frames(1);
        ladder->leave();
        EXPECT_EQ(view.exits, (std::vector<RiskExit> {c.exit}));
        // Entering a side game carries the win there, so no cash is paid here.
        EXPECT_EQ(game().cash, cash);
        EXPECT_EQ(host.earned, (std::set<uint32_t> {aid_enter_one_mini_game, c.achievement}));
    }
}

TEST_F(RiskLadderTest, TheTopOfTheSideGameLadderStartsFindTheQueen)
{
    make(RiskLadderKind::time_to_gamble);
    frames(1);
    draws.add_floats({0.9f, 0.0f});
    // From rung 4, one win reaches the top, rung 5.
    draws.add_words({2}); // rung 4
    view.risk_click = true;
    frames(2);
    win_press();
    EXPECT_EQ(view.exits, (std::vector<RiskExit> {RiskExit::find_the_queen}));
    EXPECT_TRUE(host.earned.count(aid_streetshuffle));
}

TEST_F(RiskLadderTest, ASideGameThisGameLacksCollectsTheWinInstead)
{
    // The view reports roulette as missing. Roulette is the rung-2 game, which climb_from(0.9f, 1)
    // reaches.
    view.missing = RiskExit::roulette;
    make(RiskLadderKind::time_to_gamble);
    climb_from(0.9f, 1);
    ASSERT_EQ(ladder->rung(), 2u);
    const int64_t cash = game().cash;
    const int64_t win = controller.win_sum();
    view.cashin_click = true;
    frames(1);
    EXPECT_EQ(view.exits, (std::vector<RiskExit> {RiskExit::poker_table}));
    ladder->leave();
    // Without the side game the cash-in falls back to paying the whole win.
    EXPECT_EQ(game().cash, cash + win);
    EXPECT_TRUE(host.earned.empty());
}

TEST_F(RiskLadderTest, ALostPressShowsTheLossOnceTheNeedleIsLowThenLeavesForTheTable)
{
    make(RiskLadderKind::all_or_nothing);
    climb_from(0.9f);
    // The frustometer is still SetUp's 0.1, and with these draws the press is a loss.
    draws.add_floats({0.5f});
    draws.add_words({0});
    view.risk_click = true;
    frames(1);
    ASSERT_EQ(ladder->phase(), RiskLadder::phase_deciding);
    EXPECT_FALSE(ladder->decided_win());
    // The loss is shown only once the needle has fallen to 0.5 or below.
    while (ladder->needle() > 0.5f) {
        EXPECT_EQ(view.losses_shown, 0);
        frames(1);
    }
    EXPECT_EQ(view.losses_shown, 1);
    EXPECT_EQ(ladder->phase(), RiskLadder::phase_lost);
    EXPECT_EQ(ladder->picture_alpha(0), 1.0f) << "the loss alone is lit";
    EXPECT_FLOAT_EQ(ladder->picture_alpha(1), RiskLadder::dimmed_alpha) << "the rung reached is lost";
    // A collect click after the loss does not pay back the bet.
    view.cashin_click = true;
    // The ladder still exits to the table, but the bet lost on this press is not returned.
    frames(1);
    EXPECT_EQ(view.exits, (std::vector<RiskExit> {RiskExit::poker_table}));
    const int64_t cash = game().cash;
    ladder->leave();
    EXPECT_EQ(game().cash, cash);
}

TEST_F(RiskLadderTest, CollectIsOnlyTakenWhileTheLadderWaitsOnARungThatPays)
{
    make(RiskLadderKind::all_or_nothing);
    // The ladder is still in the intro, so the click is ignored.
    view.cashin_click = true;
    frames(1);
    EXPECT_TRUE(view.exits.empty()) << "not during the intro";
    climb_from(0.9f);
    view.cashin_click = true;
    frames(1);
    EXPECT_TRUE(view.exits.empty()) << "not on rung 1";
    win_press();
    // A press being decided (a loss): the collect would escape it.
    game().frustometer = 0.0f;
    draws.add_floats({0.5f});
    draws.add_words({0});
    view.risk_click = true;
    frames(1);
    ASSERT_EQ(ladder->phase(), RiskLadder::phase_deciding);
    view.cashin_click = true;
    frames(1);
    EXPECT_TRUE(view.exits.empty()) << "not while a press is decided";
    // An ignored click is still cleared, so it cannot fire later once the ladder waits.
    EXPECT_FALSE(view.cashin_click) << "the click is used up";
}

TEST_F(RiskLadderTest, OnlyTheRungReachedIsLitAndTheNeedlePointsAtTheNextRungOrTheLoss)
{
    make(RiskLadderKind::all_or_nothing);
    climb_from(0.9f);
    win_press();
    ASSERT_EQ(ladder->rung(), 2u);
    ASSERT_GT(ladder->needle(), 0.5f);
    // On rung 2 the reached picture, index rung − 1, is fully lit. With the needle high, picture 2
    // (the next rung) gets 0.4 and the rest 0.2; with the needle low, picture 0 (the loss) gets
    // the 0.4 instead.
    const float high[] = {0.2f, 1.0f, 0.4f, 0.2f, 0.2f};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(ladder->picture_alpha(i), high[i]) << "needle high, picture " << i;
    while (ladder->needle() > 0.5f)
        frames(1);
    const float low[] = {0.4f, 1.0f, 0.2f, 0.2f, 0.2f};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(ladder->picture_alpha(i), low[i]) << "needle low, picture " << i;
    // An index past the five pictures gives alpha 0.
    EXPECT_EQ(ladder->picture_alpha(5), 0.0f);

    // While a rung blinks, only its picture shows, pulsing.
    wait_for_needle_high();
    game().frustometer = 1.0f;
    draws.add_floats({0.5f, 0.99f});
    draws.add_words({5});
    view.risk_click = true;
    // Two frames: the press is decided, then the blink starts.
    frames(2);
    ASSERT_EQ(ladder->phase(), RiskLadder::phase_blink);
    const unsigned lit = ladder->rung() - 1;
    EXPECT_GE(ladder->picture_alpha(lit), 0.5f);
    EXPECT_LE(ladder->picture_alpha(lit), 1.0f);
    EXPECT_FLOAT_EQ(ladder->picture_alpha(0), RiskLadder::dimmed_alpha);
    // With reduced motion it shows steadily lit, every frame of the blink.
    for (int i = 0; i < 10 && ladder->phase() == RiskLadder::phase_blink; ++i) {
        // The second argument asks for reduced motion, which holds the blinking picture at full
        // alpha.
        EXPECT_FLOAT_EQ(ladder->picture_alpha(lit, true), 1.0f);
        EXPECT_FLOAT_EQ(ladder->picture_alpha(0, true), RiskLadder::dimmed_alpha);
        frames(1);
    }
}

} // namespace
} // namespace Tolvik
