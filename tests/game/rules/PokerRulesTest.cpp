/*
 * Drives PokerRules one frame at a time against FakeTableView, a scripted PokerTableView. It
 * checks phases, payouts, button looks, held reels, that no card repeats, autohold, hints, covered
 * and switching screens, reel timing, celebrations and luck assistance. The fixture starts a game,
 * seeds JX with 11 and enters the rules. run_until advances in 1/60 s frames, and press holds
 * "play" down for one frame and can redirect the unheld reels to named cards so the hand is known.
 * The rules read buttons through the view's getters and report back through its vectors, which the
 * tests inspect.
 */
#include "game/rules/PokerRules.h"

#include "CardNotation.h"
#include "GameplayTestSupport.h"
#include "core/Random.h"
#include "game/rules/PokerTableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Tolvik {
namespace {

using test::card;

// One frame at 60 frames a second. run_until and press each advance the rules by this much.
constexpr float frame_time = 1.0f / 60.0f;
constexpr unsigned none_held = 0;

// The poker screen as the rules see it: buttons the test presses, and a
// record of what the rules told the screen. Releasing a button lets it go up.
class FakeTableView final : public PokerTableView {
public:
    bool switching_screens() const override { return switching; }
    bool covered() const override { return covering; }
    bool play_down() override { return play; }
    unsigned held_mask() const override { return held; }
    bool autohold_enabled() const override { return autohold; }

    // Records each autohold press and also makes it the held mask, so the rules' next held_mask()
    // read sees it.
    void press_holds(unsigned mask) override
    {
        held = mask;
        autoheld.push_back(mask);
    }
    // release_play lifts "play" and counts the release. A look of keep leaves the stored look
    // unchanged.
    void refresh_buttons(const ButtonRefresh& refresh) override
    {
        if (refresh.release_play) {
            play = false;
            ++play_releases;
        }
        if (refresh.release_holds)
            held = 0;
        if (refresh.play_state != ButtonRefresh::keep)
            play_state = refresh.play_state;
        if (refresh.hold_state != ButtonRefresh::keep)
            hold_state = refresh.hold_state;
    }
    // Called only for draws after the deal, so a deal appends nothing.
    void drawing(unsigned mask) override { draws.push_back(mask); }
    void offer_hint(uint32_t hint) override { hints.push_back(hint); }
    void show_result(bool won) override { results.push_back(won); }
    void celebrate(unsigned position, float strength) override
    {
        celebrations.emplace_back(position, strength);
    }

    // Set by the tests.
    bool switching = false;
    bool covering = false;
    bool play = false;
    bool autohold = true;
    unsigned held = 0;

    // Told by the rules.
    std::vector<unsigned> autoheld;
    // The holds of each draw (not the deal), as the table heard them.
    std::vector<unsigned> draws;
    std::vector<uint32_t> hints;
    std::vector<bool> results;
    std::vector<std::pair<unsigned, float>> celebrations;
    // −1 means the rules have not refreshed that button yet.
    int play_releases = 0;
    int32_t play_state = -1;
    int32_t hold_state = -1;
};

// The same two-letter notation the tests use to name cards, with "--" for a blank.
std::string name(const Card& c)
{
    return {"-123456789TJQKAL"[c.rank], c.is_blank() ? '-' : "cshd*"[c.suit]};
}

std::string names(const Hand& cards)
{
    std::string text;
    for (const Card& c : cards)
        text += (text.empty() ? "" : " ") + name(c);
    return text;
}

class PokerRulesTest : public test::GameplayFixture {
protected:
    // The rules are built from a reference to view, which is declared before rules, so the view
    // already exists at that point. restart later copies fresh state into the same object and
    // leaves the reference valid.
    PokerRulesTest()
        : rules(controller, view)
    {
        restart();
    }

    // A fresh game at a fresh table, with the random generator seeded.
    void restart(const FakeTableView& fresh_view = FakeTableView())
    {
        // The order matters: the game is started and the generator seeded before enter, so that
        // enter's random draws repeat on every restart.
        start(0);
        JX::seed(11);
        view = fresh_view;
        rules.enter(nullptr);
    }

    // Runs frames until done holds; false when it still does not after limit frames.
    bool run_until(const std::function<bool()>& done, int limit = 5000)
    {
        // done is tested before each frame and once more at the end, so a condition met on the
        // last frame still counts.
        for (int i = 0; i < limit && !done(); ++i)
            rules.update(frame_time);
        return done();
    }

    // The table waits for "play" and takes input.
    bool waiting() const { return rules.phase() == PokerRules::phase_waiting && rules.accepts_input(); }
    // Runs until the table waits for the player; false when a result came first.
    bool wait_for_player()
    {
        // If the hand ends first, the loop stops on the result and this returns false.
        return run_until([this] { return waiting() || !view.results.empty(); }) && waiting();
    }
    bool wait_for_result()
    {
        return run_until([this] { return !view.results.empty(); });
    }

    // Presses "play" for one frame with the held positions down. cards, when
    // given, names five cards: the positions not held are sent there instead
    // of the random cards just dealt.
    void press(unsigned held, const char* cards = nullptr)
    {
        // "play" stays down for exactly one update and is lifted before the next one, as a single
        // tap would be.
        view.play = true;
        view.held = held;
        rules.update(frame_time);
        view.play = false;
        if (!cards)
            return;
        // The targets are rewritten after the press's update, while the reels are already
        // spinning. Held positions are skipped, which is why scripts write "-" there.
        const Hand wanted = test::hand(cards);
        for (size_t i = 0; i < hand_size; ++i)
            if (!(held & (1u << i)))
                rules.reels()[i].target() = wanted[i];
    }

    // Plays the current hand to its end, holding nothing.
    bool finish_hand()
    {
        // Presses with nothing held until a result appears. It also returns true if the hand ends
        // while the loop is waiting for the player.
        while (view.results.empty()) {
            if (!wait_for_player())
                return !view.results.empty();
            press(none_held);
        }
        return true;
    }

    Hand targets() const { return row_targets(rules.reels()); }

    bool any_spinning() const
    {
        return std::any_of(
            rules.reels().begin(), rules.reels().end(), [](const Slot& r) { return r.is_spinning(); });
    }

    FakeTableView view;
    PokerRules rules;
};

// Records every distinct (phase, draws left, pokermix) triple seen from frame to frame. Draws left
// counts down from 3 while the reels settle; pokermix counts the presses in a hand and returns to
// 0 for the next.
TEST_F(PokerRulesTest, AHandWalksThroughItsPhases)
{
    using State = std::tuple<unsigned, unsigned, uint32_t>; // phase, draws left, "pokermix"
    std::vector<State> seen;
    const auto record = [&] {
        const State now {rules.phase(), rules.draws_left(), rules.poker_mix()};
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
        return false;
    };
    const auto play_until
        = [&](const std::function<bool()>& done) { return run_until([&] { return record() || done(); }); };
    record();
    for (int press_count = 0; press_count < 3; ++press_count) {
        ASSERT_TRUE(play_until([&] { return waiting(); }));
        record();
        // The first two presses keep the seeded random cards. The last one forces a hand with no
        // pair and no sequence, so the hand ends in a loss.
        press(none_held, press_count < 2 ? nullptr : "2c 4h 6s 8d Tc");
        record();
    }
    ASSERT_TRUE(play_until([&] { return !view.results.empty(); }));
    ASSERT_TRUE(play_until([&] { return rules.phase() == PokerRules::phase_blanks; }));

    // The lost hand (phase 4) opens its screen in the frame it is rated.
    const std::vector<State> expected = {
        {0, 0, 0}, {1, 3, 0}, {2, 3, 0}, {3, 2, 0}, // settle on blanks, wait for the deal
        {2, 2, 1}, {3, 1, 1}, // deal
        {2, 1, 2}, {3, 0, 2}, // first draw
        {2, 0, 3}, {0, 0, 3}, // last draw, lost
        {1, 3, 0}, // the next hand
    };
    // Phase 4 never appears, because the frame that rates the lost hand also leaves it.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(view.results, std::vector<bool> {false});
}

// Each case scripts the presses of one hand and states the result, rank, multiplier and lit
// positions. A straight, a flush, a royal flush or five lucky cards is paid as soon as it shows.
// Three of a kind and pairs wait until the last draw or until all five are held, and a pair of
// tens loses where jacks win.
TEST_F(PokerRulesTest, HandsArePaidAsTheyRank)
{
    struct Press {
        unsigned held;
        const char* cards;
    };
    const struct Case {
        const char* name;
        std::vector<Press> presses;
        bool won;
        int32_t rank;
        int64_t multiplier;
        unsigned lamps;
    } cases[] = {
        {"a straight at the deal is paid at once", {{0, "9c Th Js Qd Kc"}}, true, hand_straight, 3, 0b11111},
        {"a royal flush at the deal is paid at once", {{0, "Th Jh Qh Kh Ah"}}, true, hand_royal_flush, 10,
            0b11111},
        {"five lucky cards are paid at once", {{0, "L* L* L* L* L*"}}, true, hand_lucky, 2, 0b11111},
        {"a straight on the first draw is paid at once", {{0, "9c Th Js 2d 4c"}, {0b00111, "- - - Qd Kc"}},
            true, hand_straight, 3, 0b11111},
        {"a flush on the first draw is paid at once", {{0, "2h 5h 9h Jh 3c"}, {0b01111, "- - - - Kh"}}, true,
            hand_flush, 4, 0b11111},
        {"three of a kind at the deal waits for the draws",
            {{0, "7c 7h 7s 2d 9c"}, {0b00111, "- - - 3d 4c"}, {0b00111, "- - - 5d Kc"}}, true,
            hand_three_of_a_kind, 2, 0b00111},
        {"a high pair is paid after the last draw",
            {{0, "Jc Jh 2s 5d 9c"}, {0b00011, "- - 3s 6d 8c"}, {0b00011, "- - 4s 7d Tc"}}, true,
            hand_one_pair, 1, 0b00011},
        {"holding all five ends the hand", {{0, "Jc Jh 2s 5d 9c"}, {0b11111, nullptr}}, true, hand_one_pair,
            1, 0b00011},
        {"a low pair after the last draw loses",
            {{0, "Tc Th 2s 5d 9c"}, {0b00011, "- - 3s 6d 8c"}, {0b00011, "- - 4s 7d Qc"}}, false,
            hand_one_pair, 1, 0b00011},
        {"nothing loses, and the last rating suggests nothing",
            {{0, "2c 4h 6s 8d Tc"}, {0, "3c 5h 7s 9d Jc"}, {0, "Kc Ah 2h 3d 5s"}}, false, hand_nothing, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (const Press& p : c.presses) {
            ASSERT_TRUE(wait_for_player()) << "the hand ended before this press";
            press(p.held, p.cards);
        }
        // The loop stops at a result or when the table waits again. A table that waits with no
        // result has asked for one press too many.
        ASSERT_TRUE(run_until([&] { return waiting() || !view.results.empty(); }));
        ASSERT_EQ(view.results.size(), 1u) << "the table waited for another press";
        EXPECT_EQ(view.results[0], c.won);
        EXPECT_EQ(rules.hand().rank, c.rank);
        EXPECT_EQ(game().multiplier, c.multiplier);
        unsigned lamps = 0;
        // Bit i set when position i's lamp is lit.
        for (size_t i = 0; i < hand_size; ++i)
            lamps |= rules.lamps()[i] ? 1u << i : 0u;
        EXPECT_EQ(lamps, c.lamps);
        // The hands above used one or more presses, but the cash drops by one bet only.
        EXPECT_EQ(game().cash, GameplayRecord::starting_cash - 1) << "the bet is taken once, at the deal";
        EXPECT_EQ(game().poker_hands_count, 1u);
        EXPECT_EQ(rules.phase(), PokerRules::phase_start);
    }
}

// Each pair is (play look, hold look). Holds are live only while a draw waits, and both buttons go
// dark while the reels turn.
TEST_F(PokerRulesTest, ButtonsShowWhatThePlayerMayDo)
{
    using Looks = std::pair<int32_t, int32_t>; // "play", hold buttons
    constexpr Looks deal {ButtonRefresh::deal_look, ButtonRefresh::inactive};
    constexpr Looks draw {ButtonRefresh::draw_look, ButtonRefresh::hold_look};
    constexpr Looks off {ButtonRefresh::inactive, ButtonRefresh::inactive};
    const auto looks = [&] { return Looks {view.play_state, view.hold_state}; };

    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(looks(), deal) << "waiting for the deal";
    press(none_held, "Jc Jh 2s 5d 9c");
    EXPECT_EQ(looks(), off) << "dealing";
    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(looks(), draw) << "waiting for the first draw";
    press(0b00011, "- - 3s 6d 8c");
    EXPECT_EQ(looks(), off) << "drawing";
    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(looks(), draw) << "waiting for the last draw";
    press(0b00011, "- - 4s 7d Tc");
    ASSERT_TRUE(wait_for_result());
    // After a result "play" keeps the draw look. It returns to the deal look only once the next
    // hand settles on blanks.
    EXPECT_EQ(view.play_state, ButtonRefresh::draw_look) << "a result shown";
    ASSERT_TRUE(run_until([&] { return rules.phase() == PokerRules::phase_blanks; }));
    EXPECT_EQ(looks(), deal) << "the next hand starts";
}

// 0b10011 holds positions 0, 1 and 4. Their reels stop while 2 and 3 spin.
TEST_F(PokerRulesTest, HeldCardsStayAndTheirReelsRest)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held, "Jc Jh 2s 5d 9c");
    ASSERT_TRUE(wait_for_player());
    press(0b10011);
    EXPECT_FALSE(rules.reels()[0].is_spinning());
    EXPECT_FALSE(rules.reels()[1].is_spinning());
    EXPECT_FALSE(rules.reels()[4].is_spinning());
    EXPECT_TRUE(rules.reels()[2].is_spinning());
    EXPECT_TRUE(rules.reels()[3].is_spinning());
    EXPECT_EQ(view.draws, std::vector<unsigned>({0b10011})) << "the deal is no draw";
    const std::string after = names(targets());
    // Each name takes two characters plus a space, so position 4 starts at character 12.
    EXPECT_EQ(after.substr(0, 6), "Jc Jh ");
    EXPECT_EQ(after.substr(12), "9c");
    for (const char* discarded : {"2s", "5d"})
        EXPECT_EQ(after.find(discarded), std::string::npos) << after;
}

// Holds pressed at the deal are ignored: all five reels spin and the draws left stay at their deal
// value.
TEST_F(PokerRulesTest, NothingIsHeldAtTheDeal)
{
    ASSERT_TRUE(wait_for_player());
    EXPECT_TRUE(rules.bet_adjustable());
    press(PokerRules::all_held);
    EXPECT_FALSE(rules.bet_adjustable());
    for (const Slot& reel : rules.reels())
        EXPECT_TRUE(reel.is_spinning());
    EXPECT_EQ(rules.draws_left(), PokerRules::draws_at_deal);
    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(rules.draws_left(), 1u);
    EXPECT_FALSE(rules.bet_adjustable()) << "the bet is fixed once dealt";
}

// With nothing held, every press brings five new cards, so the count seen in a hand is a multiple
// of five. No name may appear twice in one hand.
TEST_F(PokerRulesTest, NoCardComesBackWithinAHand)
{
    for (int hand = 0; hand < 60; ++hand) {
        std::multiset<std::string> shown;
        while (wait_for_player()) {
            press(none_held);
            for (const Card& c : targets())
                shown.insert(name(c));
        }
        ASSERT_EQ(view.results.size(), 1u);
        view.results.clear();
        EXPECT_EQ(shown.size() % hand_size, 0u) << "five new cards at the deal and each draw";
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "hand " << hand;
    }
}

// On reels 0 and 1 every card but Ac and Kd is marked used, so both reels can only show those two.
// The rules must give each reel a different one.
TEST_F(PokerRulesTest, ReelsThatCanShowOnlyTheSameTwoCardsGetOneEach)
{
    ASSERT_TRUE(wait_for_player());
    for (int suit = suit_clubs; suit <= suit_diamonds; ++suit) {
        for (int rank = 2; rank <= rank_ace; ++rank) {
            const Card c {suit, rank, false};
            if (c == card("Ac") || c == card("Kd"))
                continue;
            rules.reels()[0].mark(c);
            rules.reels()[1].mark(c);
        }
    }
    press(none_held);
    const std::set<std::string> first_two = {name(targets()[0]), name(targets()[1])};
    EXPECT_EQ(first_two, (std::set<std::string> {"Ac", "Kd"}));
}

// "play" still down when a covering screen closes at the start of a hand: the
// reels run to cards instead of blanks, but nothing is bet and nothing paid.
TEST_F(PokerRulesTest, APressAsTheReelsReturnToBlanksDealsForShowOnly)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held, "2c 4h 6s 8d Tc");
    ASSERT_TRUE(finish_hand());
    ASSERT_EQ(rules.phase(), PokerRules::phase_start);
    const int64_t cash = game().cash;
    // Covering the table for three frames at the start of a hand makes the next press deal for
    // show, with no bet taken.
    view.covering = true;
    for (int i = 0; i < 3; ++i)
        rules.update(frame_time);
    view.covering = false;
    press(none_held, "9c Th Js Qd Kc");
    ASSERT_EQ(rules.phase(), PokerRules::phase_blanks);

    // Stops at the first wait or at a second result. The straight that was dealt for show must not
    // produce a result.
    ASSERT_TRUE(run_until([&] { return waiting() || view.results.size() > 1; }));
    EXPECT_EQ(view.results.size(), 1u) << "the shown straight is not paid";
    EXPECT_EQ(rules.draws_left(), PokerRules::draws_at_deal);
    EXPECT_EQ(rules.hand().rank, hand_straight);
    EXPECT_EQ(game().cash, cash) << "no bet taken";
    press(none_held);
    EXPECT_EQ(game().cash, cash - 1) << "the deal that follows takes the bet";
}

// A deal called directly from the won phase restarts at blanks. Its hold mask is ignored, so every
// reel spins, and the cards used in the last hand are cleared.
TEST_F(PokerRulesTest, DealingAfterARatedHandStartsAfresh)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held, "9c Th Js Qd Kc");
    ASSERT_TRUE(run_until([&] { return rules.phase() == PokerRules::phase_won; }));
    rules.deal(0b00011);
    EXPECT_EQ(rules.phase(), PokerRules::phase_blanks);
    EXPECT_FALSE(rules.idle());
    for (const Slot& reel : rules.reels()) {
        EXPECT_TRUE(reel.is_spinning()) << "nothing is held";
        EXPECT_EQ(reel.used(card("9c")), 0u) << "the used cards are forgotten";
    }
}

// In each of these phases a direct deal call leaves the targets and the phase as they were.
TEST_F(PokerRulesTest, DealingOutsideItsPhasesDoesNothing)
{
    const struct Case {
        const char* name;
        PokerRules::Phase phase;
    } cases[] = {
        {"start of a hand", PokerRules::phase_start},
        {"reels spinning", PokerRules::phase_spinning},
        {"celebration", PokerRules::phase_celebration},
    };
    for (const Case& c : cases) {
        restart();
        ASSERT_TRUE(wait_for_player()) << c.name;
        press(none_held, "9c Th Js Qd Kc");
        ASSERT_TRUE(run_until([&] { return rules.phase() == c.phase; })) << c.name;
        const Hand before = targets();
        rules.deal(none_held);
        EXPECT_EQ(names(targets()), names(before)) << c.name;
        EXPECT_EQ(rules.phase(), c.phase) << c.name;
    }
}

// After the deal the rules press the holds of a winning hand themselves. Jacks at positions 0 and
// 2 give 0b00101; two pairs at 0 to 3 give 0b01111. Nothing is pressed for a losing hand, when
// autohold is off, or when the player already holds a card.
TEST_F(PokerRulesTest, AutoholdPressesTheCardsOfAWinningHand)
{
    constexpr int no_press = -1;
    const struct Case {
        const char* name;
        bool autohold;
        unsigned held_before;
        const char* deal;
        int pressed;
    } cases[] = {
        {"a high pair", true, 0, "Jc 2s Jh 5d 9c", 0b00101},
        {"two pairs", true, 0, "Jc 2s Jh 2d 9c", 0b01111},
        {"a low pair is no winner", true, 0, "Tc 2s Th 5d 9c", no_press},
        {"nothing", true, 0, "2c 4h 6s 8d Tc", no_press},
        {"autohold is off", false, 0, "Jc 2s Jh 5d 9c", no_press},
        {"a hold is already down", true, 0b10000, "Jc 2s Jh 5d 9c", no_press},
    };
    for (const Case& c : cases) {
        FakeTableView fresh;
        fresh.autohold = c.autohold;
        restart(fresh);
        ASSERT_TRUE(wait_for_player()) << c.name;
        press(none_held, c.deal);
        // Set after the deal's press so the rules see this hold before they would autohold.
        view.held = c.held_before;
        ASSERT_TRUE(wait_for_player()) << c.name;
        const std::vector<unsigned> expected
            = c.pressed == no_press ? std::vector<unsigned> {} : std::vector<unsigned> {unsigned(c.pressed)};
        EXPECT_EQ(view.autoheld, expected) << c.name;
    }
}

TEST_F(PokerRulesTest, HintsFollowTheDrawsLeft)
{
    // Runs one waiting frame and returns only the hints offered during it.
    const auto hints_while_waiting = [&] {
        view.hints.clear();
        rules.update(frame_time);
        return view.hints;
    };
    // The hints differ before the second hand, after it, and at each draw. Only their numbers are
    // checked here.
    game().poker_hands_count = 1;
    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(hints_while_waiting(), (std::vector<uint32_t> {0})) << "before the second hand";
    game().poker_hands_count = 2;
    EXPECT_EQ(hints_while_waiting(), (std::vector<uint32_t> {1, 6})) << "before a later deal";
    press(none_held, "2c 4h 6s 8d Tc");
    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(hints_while_waiting(), (std::vector<uint32_t> {2, 4})) << "one draw left";
    press(none_held, "3c 5h 7s 9d Jc");
    ASSERT_TRUE(wait_for_player());
    EXPECT_EQ(hints_while_waiting(), (std::vector<uint32_t> {3, 5})) << "last draw";
}

// While the table is covered the reels may finish, but the phase stays at spinning. One frame
// after the cover lifts the table waits.
TEST_F(PokerRulesTest, ACoveredTableLetsItsReelsStopButWaits)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held);
    view.covering = true;
    ASSERT_TRUE(run_until([&] { return !any_spinning(); }));
    for (int i = 0; i < 30; ++i)
        rules.update(frame_time);
    EXPECT_EQ(rules.phase(), PokerRules::phase_spinning);
    view.covering = false;
    rules.update(frame_time);
    EXPECT_EQ(rules.phase(), PokerRules::phase_waiting);
}

// With screens switching, "play" down neither deals nor takes the bet.
TEST_F(PokerRulesTest, ASwitchingScreenTakesNoInput)
{
    ASSERT_TRUE(wait_for_player());
    view.switching = true;
    view.play = true;
    rules.update(frame_time);
    EXPECT_FALSE(rules.idle());
    EXPECT_FALSE(rules.accepts_input());
    EXPECT_EQ(game().cash, GameplayRecord::starting_cash) << "no deal";
}

// A "play" still down as the reels stop is released once, and it makes no draw.
TEST_F(PokerRulesTest, APlayHeldWhileTheReelsTurnIsDropped)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held);
    view.play_releases = 0;
    view.play = true; // still down as the reels stop
    ASSERT_TRUE(run_until([&] { return rules.phase() == PokerRules::phase_waiting; }));
    EXPECT_EQ(view.play_releases, 1);
    EXPECT_FALSE(view.play);
    EXPECT_EQ(rules.draws_left(), 1u) << "no draw was made";
}

TEST_F(PokerRulesTest, ReelsMoveInWholeSixtiethsOfASecond)
{
    std::array<Slot, hand_size> reference;
    JX::seed(5);
    for (unsigned i = 0; i < hand_size; ++i)
        reference[i].attach(i, nullptr);
    JX::seed(5);
    rules.enter(nullptr);

    const struct Step {
        float dt;
        int reel_steps;
    } steps[] = {{0.005f, 0}, {0.02f, 1}, {0.01f, 1}, {0.004f, 0}, {0.05f, 3}};
    for (const Step& step : steps) {
        rules.update(step.dt);
        for (int i = 0; i < step.reel_steps; ++i)
            for (Slot& reel : reference)
                reel.update(PokerRules::reel_step);
        for (size_t i = 0; i < hand_size; ++i)
            EXPECT_EQ(rules.reels()[i].position(), reference[i].position()) << "after dt " << step.dt;
    }
}

// A straight lights all five lamps, then each position is marked in turn with strength 0.6, 17 to
// 19 frames apart (0.3 s), and no input is taken before the result. The lamps stay lit after
// payment. The next winning hand's celebration marks its first position as soon as it begins.
TEST_F(PokerRulesTest, TheCelebrationLightsEachWinningPositionThenPays)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held, "9c Th Js Qd Kc");
    ASSERT_TRUE(run_until([&] { return rules.phase() == PokerRules::phase_celebration; }));
    const std::array<bool, hand_size> lit = rules.lamps();
    EXPECT_EQ(lit, (std::array<bool, hand_size> {true, true, true, true, true}));

    std::vector<int> frames_of_effects;
    int frames = 0;
    ASSERT_TRUE(run_until([&] {
        if (view.celebrations.size() > frames_of_effects.size())
            frames_of_effects.push_back(frames);
        ++frames;
        EXPECT_FALSE(rules.accepts_input() && view.results.empty());
        return !view.results.empty();
    }));
    ASSERT_EQ(view.celebrations.size(), hand_size);
    for (unsigned i = 0; i < hand_size; ++i) {
        EXPECT_EQ(view.celebrations[i].first, i);
        EXPECT_FLOAT_EQ(view.celebrations[i].second, 0.6f) << "a straight's effect strength";
    }
    for (size_t i = 1; i < frames_of_effects.size(); ++i) {
        const int gap = frames_of_effects[i] - frames_of_effects[i - 1];
        EXPECT_TRUE(gap >= 17 && gap <= 19) << "0.3 s apart, not " << gap << " frames";
    }
    EXPECT_EQ(view.results, std::vector<bool> {true});
    EXPECT_EQ(rules.lamps(), lit) << "the lamps stay lit while the marks go out";

    view.results.clear();
    ASSERT_TRUE(wait_for_player());
    press(none_held, "2h 3h 4h 5h 6h");
    ASSERT_TRUE(run_until([&] { return rules.phase() == PokerRules::phase_celebration; }));
    EXPECT_EQ(view.celebrations.size(), hand_size + 1) << "the next celebration starts at once";
}

// Hurried after its first light, the celebration lights the other positions together and the
// next frame pays.
TEST_F(PokerRulesTest, AHurriedCelebrationLightsTheRestAtOnceAndPays)
{
    ASSERT_TRUE(wait_for_player());
    press(none_held, "9c Th Js Qd Kc");
    // Hurrying once the first position is marked marks the remaining four at once. The payment
    // comes with the next update, after which hurrying is no longer possible.
    ASSERT_TRUE(run_until([&] { return !view.celebrations.empty(); }));
    ASSERT_TRUE(rules.hurryable());
    rules.hurry();
    EXPECT_EQ(view.celebrations.size(), hand_size);
    EXPECT_TRUE(view.results.empty()) << "paid in the next frame";
    rules.update(PokerRules::reel_step);
    EXPECT_EQ(view.results, std::vector<bool> {true});
    EXPECT_FALSE(rules.hurryable());
}

// The frustometer is forced to 1 before each deal until a lucky deal happens, for at most 60
// hands. Five lucky cards are paid at once as hand_lucky.
TEST_F(PokerRulesTest, AFrustratedPlayerMayBeDealtFiveLuckyCards)
{
    bool lucky_seen = false;
    game().cash = 1000;
    for (int hand = 0; hand < 60 && !lucky_seen; ++hand) {
        ASSERT_TRUE(wait_for_player());
        game().frustometer = 1.0f;
        press(none_held);
        lucky_seen = rules.last_assistance() == PokerRules::Assistance::lucky_deal;
        if (!lucky_seen) {
            ASSERT_TRUE(finish_hand());
            view.results.clear();
        }
    }
    ASSERT_TRUE(lucky_seen);
    EXPECT_EQ(names(targets()), "L* L* L* L* L*");
    ASSERT_TRUE(run_until([&] { return waiting() || !view.results.empty(); }));
    EXPECT_EQ(view.results, std::vector<bool> {true}) << "paid at once";
    EXPECT_EQ(rules.hand().rank, hand_lucky);
}

// Holding the first two cards with the frustometer at 1, pair completion must never show after the
// first draw. Over 60 hands it must happen at least once for a losing deal and never for a deal
// that already holds jacks.
TEST_F(PokerRulesTest, OnlyTheLastDrawCompletesAPairAndNotForAWinner)
{
    const struct Case {
        const char* name;
        const char* deal;
        int completed_expected; // -1: some, 0: none
    } cases[] = {
        {"a losing hand gets help", "2c 4h 6s 8d Qc", -1},
        {"a winning hand gets none", "Jc Jh 2s 5d 9c", 0},
    };
    for (const Case& c : cases) {
        restart();
        game().cash = 1000;
        int completed = 0;
        for (int hand = 0; hand < 60; ++hand) {
            ASSERT_TRUE(wait_for_player()) << c.name;
            press(none_held, c.deal);
            for (int draw = 0; draw < 2 && wait_for_player(); ++draw) {
                EXPECT_NE(rules.last_assistance(), PokerRules::Assistance::completed_pair) << c.name;
                game().frustometer = 1.0f;
                press(0b00011);
            }
            completed += rules.last_assistance() == PokerRules::Assistance::completed_pair;
            ASSERT_TRUE(wait_for_result()) << c.name;
            view.results.clear();
        }
        if (c.completed_expected < 0)
            EXPECT_GT(completed, 0) << c.name;
        else
            EXPECT_EQ(completed, c.completed_expected) << c.name;
    }
}

// Between hands covers the start of a hand and the wait for the deal. Once dealt, the hand is in
// play until its result.
TEST_F(PokerRulesTest, BetweenHands)
{
    EXPECT_TRUE(rules.between_hands()) << "start of a hand";
    ASSERT_TRUE(wait_for_player());
    EXPECT_TRUE(rules.between_hands()) << "waiting for the deal";
    press(none_held);
    EXPECT_FALSE(rules.between_hands()) << "dealing";
    ASSERT_TRUE(wait_for_player());
    EXPECT_FALSE(rules.between_hands()) << "waiting for a draw";
}

} // namespace
} // namespace Tolvik
