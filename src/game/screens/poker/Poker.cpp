/*
 * The poker table screen registers its result, bet and feedback sub-screens and its hints. rules_
 * is given *this at construction. The PokerTableView section answers its questions about presses
 * and holds and takes its results. Each frame Update advances the rules between two coach updates,
 * drops stale clicks, enables input only while the rules are idle, and offers the pause hint and
 * feedback. The strategy coach has three modes. In hints mode it marks the best hold's cards and
 * opens a panel of the three best holds. In trainer mode it judges each draw, keeps a tally and
 * leaves a note after a wrong draw.
 */
#include "game/screens/poker/Poker.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "game/rules/GameplayController.h"
#include "game/rules/TextFormat.h"
#include "game/screens/base/Cards.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/GameHints.h"
#include "game/screens/base/StatusBar.h"
#include "game/screens/base/TutorialHints.h"
#include "game/screens/menus/Feedback.h"
#include "game/screens/poker/AdjustBet.h"
#include "game/screens/poker/WinningTable.h"
#include "game/screens/results/YouLost.h"
#include "game/screens/results/YouWin.h"
#include "layout/Layout.h"
#include "layout/Tutorials.h"

#include <array>
#include <new>

namespace Tolvik {

namespace {

constexpr uint32_t play_down_name = JX::nameHash("play_down");
constexpr uint32_t play_click_name = JX::nameHash("play_click");
constexpr uint32_t allow_adjust = JX::nameHash("allow_adjust");
constexpr uint32_t poker_mix = JX::nameHash("pokermix");
constexpr uint32_t has_win = JX::nameHash("haswin");

constexpr std::array<const char*, hand_size> hold_buttons = {"hold0", "hold1", "hold2", "hold3", "hold4"};
constexpr std::array<uint32_t, hand_size> hold_down = {JX::nameHash("hold0_down"), JX::nameHash("hold1_down"),
    JX::nameHash("hold2_down"), JX::nameHash("hold3_down"), JX::nameHash("hold4_down")};
constexpr std::array<uint32_t, hand_size> lamps = {
    JX::nameHash("led0"), JX::nameHash("led1"), JX::nameHash("led2"), JX::nameHash("led3"), JX::nameHash("led4")};
constexpr std::array<const char*, hand_size> win_effects = {"winfx0", "winfx1", "winfx2", "winfx3", "winfx4"};

// The coach's marks on the best hold's cards and hold buttons, its panel of the three best
// holds, the trainer's note and tally.
constexpr std::array<uint32_t, hand_size> coach_marks = {JX::nameHash("coach_mark0"), JX::nameHash("coach_mark1"),
    JX::nameHash("coach_mark2"), JX::nameHash("coach_mark3"), JX::nameHash("coach_mark4")};
constexpr uint32_t coach_panel = JX::nameHash("coach_panel");
constexpr uint32_t coach_note = JX::nameHash("coach_note");
constexpr uint32_t coach_trainer = JX::nameHash("coach_trainer");
constexpr unsigned coach_panel_rows = 3;
constexpr std::array<const char*, coach_panel_rows> coach_holds = {"coach_hold1", "coach_hold2", "coach_hold3"};
constexpr std::array<const char*, coach_panel_rows> coach_values = {"coach_value1", "coach_value2", "coach_value3"};

} // namespace

// Members are built in declaration order, and table_sounds_ and rules_ use the members before
// them, so that order must be kept.
Poker::Poker()
    : StateWithStatusBar(id)
    , reel_sounds_(sound)
    , table_sounds_(reel_sounds_)
    , rules_(controller(), *this)
{
    // A nothrow child that could not be allocated is passed on as null.
    Children().RegisterState(new (std::nothrow) YouLost(screen_poker_lost));
    Children().RegisterState(new (std::nothrow) YouWin(this));
    Children().RegisterState(new (std::nothrow) WinningTable);
    Children().RegisterState(new (std::nothrow) AdjustBet);
    Children().RegisterState(new (std::nothrow) Feedback);
    register_game_hints(JX::Tutorials::instance());
    register_coach_setting(*settings);
}

Poker::~Poker()
{
    // This pairs with Cards::instance() in Enter, which creates the cards when they are first
    // needed.
    Cards::destroy();
}

bool Poker::Enter()
{
    Cards::instance();
    rules_.enter(&table_sounds_);
    press_taken_ = false;
    const JX::GameState* previous = manager->GetStates().Previous();
    const char* enter = nullptr;
    // Coming from no screen or from a menu, the mode is loaded again and the chip entry is used.
    // Coming back from other screens, the entry follows the gamble-lost flag.
    if (!previous || is_menu_screen(previous->Id())) {
        controller().load_mode(controller().current_mode(), false);
        enter = "layout_enter_chip1.xml";
    } else {
        enter = gamble_lost() ? "layout_enter_pik.xml" : "layout_enter_heart.xml";
    }
    const bool loaded = LoadLayouts(enter, layout_file, nullptr, nullptr, nullptr);
    show_lamps();
    // The panel is closed before write_texts and show_coach, so each visit starts with it shut.
    coach_panel_open_ = false;
    write_texts();
    show_coach();
    return StateWithStatusBar::Enter() && loaded;
}

void Poker::Update()
{
    if (hurried(rules_.hurryable() && !covered()))
        rules_.hurry();
    // The coach updates on both sides of the rules' step, so a phase change made by this frame's
    // step shows on the marks and panel in this frame and not a frame late.
    update_coach();
    rules_.update(AnimationStep());
    update_coach();
    // A click that arrived while the table was busy is not kept for later.
    if (JX::Layout* layout = main_layout(); layout && !rules_.idle() && variable_int(play_click_name) != 0) {
        layout->SetVariableInt(play_click_name, 0);
        press_taken_ = false;
    }
    if (!covered()) {
        update_bet_button();
        show_lamps();
    }
    if (JX::Layout* bar = status_bar().layout())
        bar->SetVariableInt(poker_mix, static_cast<int>(rules_.poker_mix()));
    if (JX::Layout* layout = main_layout()) {
        // The layout takes input only while the rules are idle, so the hold and play buttons are
        // dead during the deal and the draw.
        layout->inputEnabled = rules_.idle();
        // The win shows only while the hand wins (the bet alone is no win).
        layout->SetVariableInt(has_win, rules_.hand().winning ? 1 : 0);
    }
    // The pause button's hint waits for the first hand to end (that hand's hints come first, in
    // the order of play) and for the table to wait for the deal, which its press may then make.
    if (rules_.phase() == PokerRules::phase_waiting && rules_.draws_left() == PokerRules::draws_at_deal
        && controller().game().poker_hands_count > 0)
        offer_hint(StatusBar::pause_hint);
    StateWithStatusBar::Update();
    offer_feedback();
}

// ---- The strategy coach ----

void Poker::update_coach()
{
    read_coach_mode();
    take_coach_tables();
    // The player is deciding after the deal, when fewer draws are left than at the deal, while the
    // table waits and is idle.
    const bool deciding = rules_.phase() == PokerRules::phase_waiting
        && rules_.draws_left() < PokerRules::draws_at_deal && rules_.idle();
    if (coach_mode_ != CoachMode::off && deciding)
        coach_.consider(rules_.reels(), rules_.draws_left() + 1);
    else
        coach_.forget();
    // The note stays until the next deal.
    if (rules_.phase() == PokerRules::phase_spinning && rules_.draws_left() == PokerRules::draws_at_deal)
        coach_note_ = false;
    take_coach_key();
    show_coach();
}

void Poker::read_coach_mode()
{
    // settings->changes() counts changes, so the mode is read again only after a setting has
    // changed.
    if (coach_mode_read_ && settings->changes() == coach_settings_seen_)
        return;
    coach_mode_read_ = true;
    coach_settings_seen_ = settings->changes();
    const CoachMode mode = coach_mode_of(*settings);
    if (mode == coach_mode_)
        return;
    coach_mode_ = mode;
    // A change of mode drops the open panel and note, which belong to the old mode.
    coach_panel_open_ = false;
    coach_note_ = false;
}

// The tables are built once the coach is first turned on, off the game's thread; until they
// are there the coach shows nothing.
void Poker::take_coach_tables()
{
    if (coach_mode_ == CoachMode::off || coach_.has_advisor())
        return;
    coach_tables_.start();
    // coach_waits_for_tables_ chooses between blocking until the tables are built and polling
    // them. While the poll gives null, the coach stays without an advisor and this runs again next
    // frame.
    if (const HoldAnalyser* analyser = coach_waits_for_tables_ ? coach_tables_.wait() : coach_tables_.ready())
        coach_.use(analyser);
}

// C (or the controller's Back) opens and closes the panel of the best holds while hints are on
// and there is advice to show.
void Poker::take_coach_key()
{
    if (input->frameCode() != JX::Input::Code_Coach || covered() || coach_mode_ != CoachMode::hints
        || !coach_.advice().valid)
        return;
    // Clearing the code keeps other handlers from acting on the same key press.
    input->clearFrameCode();
    coach_panel_open_ = !coach_panel_open_;
}

void Poker::show_coach()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    const HoldAdvice& advice = coach_.advice();
    const bool hints = coach_mode_ == CoachMode::hints && advice.valid;
    for (size_t i = 0; i < hand_size; ++i)
        layout->SetVariableInt(coach_marks[i], hints && (advice.best() & (1u << i)) != 0 ? 1 : 0);
    const bool panel = hints && coach_panel_open_;
    // The panel text is rewritten only when the advice has changed since it was last written.
    if (panel && coach_panel_written_ != coach_.advice_count())
        write_coach_panel();
    layout->SetVariableInt(coach_panel, panel ? 1 : 0);
    const bool trainer = coach_mode_ == CoachMode::trainer;
    layout->SetVariableInt(coach_trainer, trainer ? 1 : 0);
    layout->SetVariableInt(coach_note, trainer && coach_note_ ? 1 : 0);
}

void Poker::write_texts()
{
    // One less than the count means the panel is still unwritten. When the advice is not valid,
    // show_coach will then write the panel as soon as it opens.
    coach_panel_written_ = coach_.advice_count() - 1;
    if (coach_.advice().valid)
        write_coach_panel();
    write_coach_note();
    write_coach_tally();
}

void Poker::write_coach_panel()
{
    coach_panel_written_ = coach_.advice_count();
    const HoldAdvice& advice = coach_.advice();
    if (!advice.valid)
        return;
    for (unsigned row = 0; row < coach_panel_rows; ++row) {
        const unsigned hold = advice.ranking[row];
        write_hold(coach_cards_, coach_.cards(), hold);
        // Hold mask 0 is the hold of no cards, shown with the "coach_nothing" text. The values are
        // indexed by mask.
        set_text(coach_holds[row], hold == 0 ? locale->textOf("coach_nothing").c_str() : coach_cards_.c_str());
        format_bets(advice.values[hold]);
        set_text(coach_values[row], coach_number_.c_str());
    }
}

void Poker::write_coach_note()
{
    // No note is written before a draw has been judged.
    if (!coach_verdict_.judged)
        return;
    write_hold(coach_cards_, coach_verdict_cards_, coach_verdict_.best);
    format_with_argument(coach_line_, locale->textOf("coach_best").c_str(),
        coach_verdict_.best == 0 ? locale->textOf("coach_nothing").c_str() : coach_cards_.c_str());
    set_text("coach_note1", coach_line_.c_str());
    format_bets(coach_verdict_.cost);
    format_with_argument(coach_line_, locale->textOf("coach_gave_up").c_str(), coach_number_.c_str());
    set_text("coach_note2", coach_line_.c_str());
}

void Poker::write_coach_tally()
{
    const CoachTally& tally = coach_.tally();
    // The text holds three places for the right and wrong draws and the bets given up.
    coach_number_.format("%u", tally.right);
    // Each pass fills one place. The text alternates between coach_line_ and coach_cards_, so
    // every pass reads one buffer and writes the other.
    format_with_argument(coach_line_, locale->textOf("coach_tally").c_str(), coach_number_.c_str());
    coach_number_.format("%u", tally.wrong);
    format_with_argument(coach_cards_, coach_line_.c_str(), coach_number_.c_str());
    format_bets(tally.cost);
    format_with_argument(coach_line_, coach_cards_.c_str(), coach_number_.c_str());
    set_text("coach_tally", coach_line_.c_str());
}

// Bets with two decimals (four below a hundredth, so a small loss never reads as none), with
// the language's decimal mark.
void Poker::format_bets(double bets)
{
    // For example, 0.005 prints as "0.0050", 0 as "0.00" and 1.5 as "1.50". With a mark of "," the
    // last becomes "1,50".
    coach_number_.format(bets > 0.0 && bets < 0.01 ? "%.4f" : "%.2f", bets);
    const JX::TString& mark = locale->textOf("decimal_mark");
    // A mark that is not exactly one character leaves the dot in place.
    if (mark.length() == 1)
        coach_number_.replace('.', mark[0]);
}

void Poker::offer_feedback()
{
    // Feedback is offered only between hands, with nothing covering the table.
    if (switching_screens() || covered() || !rules_.between_hands())
        return;
    const uint32_t hands = controller().game().poker_hands_count;
    const bool answered = settings->get(Feedback::answered_setting).toBool();
    if (!Feedback::due(controller().current_mode(), hands, answered, feedback_offered_at_))
        return;
    // The hand count when feedback was last offered, passed to Feedback::due on later checks.
    feedback_offered_at_ = hands;
    open(screen_feedback);
}

void Poker::update_bet_button()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    const bool adjustable = rules_.bet_adjustable();
    layout->SetVariableInt(allow_adjust, adjustable ? 1 : 0);
    if (!clicked("adjustbet"))
        return;
    reset_button("adjustbet", false);
    // The bet screen does not open while play is held down.
    if (adjustable && variable_int(play_down_name) == 0) {
        open(screen_adjust_bet);
        // With the bet set, Enter deals.
        focus_when_back("play");
    }
}

void Poker::show_lamps()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    for (size_t i = 0; i < hand_size; ++i)
        layout->SetVariableInt(lamps[i], rules_.lamps()[i] ? 1 : 0);
}

bool Poker::shows_cash_minus_bet() const
{
    const JX::GameState* child = Children().CurrentOrPending();
    // A bet screen that is still pending already counts.
    return child && child->Id() == screen_adjust_bet;
}

void Poker::draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item)
{
    // A digit outside the hand draws nothing.
    if (digit < 0 || static_cast<size_t>(digit) >= hand_size)
        return;
    Cards::instance().draw_reel(rules_.reels()[digit], transform, item.current.alpha.value);
}

// ---- PokerTableView ----

bool Poker::covered() const
{
    return sub_screen_open() || TutorialHints::current().showing();
}

bool Poker::play_down()
{
    // A held press marks itself as taken. Its later click is then used up and returns false. A
    // click with no press seen, such as from Enter, returns true once.
    if (variable_int(play_down_name) != 0) {
        press_taken_ = true;
        return true;
    }
    // Enter (or a click after a press the table never saw) plays as a press would; the click
    // that ends a press the table took is used up.
    if (variable_int(play_click_name) == 0)
        return false;
    if (JX::Layout* layout = main_layout())
        layout->SetVariableInt(play_click_name, 0);
    const bool fresh = !press_taken_;
    press_taken_ = false;
    return fresh;
}

unsigned Poker::held_mask() const
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return 0;
    unsigned mask = 0;
    // Bit i is set when hold button i is down.
    for (size_t i = 0; i < hand_size; ++i)
        if (layout->HasVariable(hold_down[i]) && layout->GetVariable(hold_down[i]).toInt() != 0)
            mask |= 1u << i;
    return mask;
}

bool Poker::autohold_enabled() const
{
    return settings->get("autohold").toInt() != 0;
}

void Poker::press_holds(unsigned mask)
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    for (size_t i = 0; i < hand_size; ++i)
        layout->SetVariableInt(hold_down[i], (mask & (1u << i)) ? 1 : 0);
}

void Poker::refresh_buttons(const ButtonRefresh& refresh)
{
    // A press the table took (or dropped) keeps its mark until its click arrives: the layout
    // delivers a release it could not see while busy as a click once it takes input again.
    if (refresh.release_play)
        reset_button("play", false);
    if (refresh.play_state != ButtonRefresh::keep)
        set_button_state("play", refresh.play_state);
    for (const char* hold : hold_buttons) {
        if (refresh.release_holds)
            reset_button(hold, false);
        if (refresh.hold_state != ButtonRefresh::keep)
            set_button_state(hold, refresh.hold_state);
    }
}

void Poker::drawing(unsigned held)
{
    // A draw always closes the panel and clears the old note.
    coach_panel_open_ = false;
    coach_note_ = false;
    if (coach_mode_ != CoachMode::trainer)
        return;
    const CoachVerdict verdict = coach_.judge(held, true);
    if (!verdict.judged)
        return;
    // Each judged draw updates the tally, right or wrong.
    write_coach_tally();
    if (verdict.right())
        return;
    coach_verdict_ = verdict;
    // The cards are copied with the verdict so write_texts can write the note again later.
    coach_verdict_cards_ = coach_.cards();
    coach_note_ = true;
    write_coach_note();
}

void Poker::offer_hint(uint32_t hint)
{
    const int index = static_cast<int>(hint);
    // The hint's value is its index. Hints that belong on the status bar are given its layout; all
    // others get null.
    TutorialHints::current().offer(index, hint_on_status_bar(index) ? status_bar().layout() : nullptr);
}

void Poker::show_result(bool won)
{
    open(won ? screen_poker_won : screen_poker_lost);
}

void Poker::celebrate(unsigned position, float strength)
{
    JX::Layout* layout = main_layout();
    // A position outside the hand is ignored.
    if (!layout || position >= hand_size)
        return;
    layout->SetEffectStrength(win_effects[position], strength);
    // A reset before the enable starts the effect over, even while it is already playing.
    layout->SendCommand("!reset", win_effects[position]);
    layout->SendCommand("!enable", win_effects[position]);
}

} // namespace Tolvik
