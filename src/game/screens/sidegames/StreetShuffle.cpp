/*
 * Runs find the queen as a phase machine. ready waits for the layout's start trigger. shuffling
 * advances CardShuffle and writes each card record's position into the posx/posy variables. choose
 * takes a held bet button or a clicked card, and reveal waits out a timer and then pays or loses.
 * won waits for the layout's reset variable before going back to ready. games_ counts the games of
 * a visit, so only the first takes the opening speed and each later one derives from the previous
 * speed.
 */
#include "game/screens/sidegames/StreetShuffle.h"

#include "core/NameHash.h"
#include "core/Random.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayRules.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/TutorialHints.h"
#include "layout/Layout.h"
#include "layout/Layout_Animation.h"

#include <array>
#include <cstdlib>

namespace Tolvik {

namespace {

constexpr int queen_hint = 33;
constexpr int start_hint = 34;
constexpr int pick_hint = 35;

constexpr uint32_t trigger_name = JX::nameHash(StreetShuffle::start_trigger);
constexpr uint32_t selected_card = JX::nameHash("selected_card");
constexpr uint32_t open_cards = JX::nameHash("open_cards");
constexpr uint32_t reset_name = JX::nameHash("reset");
constexpr uint32_t middle_bet = JX::nameHash("bet1");

// Bet buttons are indexed by place on the table, while card items and posx/posy are indexed by
// card record; shuffle_.record_at maps a place to its record.
constexpr std::array<const char*, CardShuffle::card_count> bets = {"bet0", "bet1", "bet2"};
constexpr std::array<uint32_t, CardShuffle::card_count> card_items
    = {JX::nameHash("card0"), JX::nameHash("card1"), JX::nameHash("card2")};
// The positions of the records, as the template "posqq" makes them.
constexpr std::array<uint32_t, CardShuffle::card_count> pos_x
    = {JX::nameHash("posx0"), JX::nameHash("posx1"), JX::nameHash("posx2")};
constexpr std::array<uint32_t, CardShuffle::card_count> pos_y
    = {JX::nameHash("posy0"), JX::nameHash("posy1"), JX::nameHash("posy2")};

} // namespace

StreetShuffle::StreetShuffle()
    : SideGameScreen(id, layout_file)
{
}

bool StreetShuffle::Enter()
{
    add_pictures({"card_back_quorvane", "card_queen_heart", "card_queen_pik"});
    const bool entered = SideGameScreen::Enter();
    if (JX::Layout* layout = main_layout())
        layout->frozen = false;
    phase_ = phase_ready;
    selected_ = -1;
    // With games_ at 0, the next start uses the first-game speed.
    games_ = 0;
    return entered;
}

void StreetShuffle::Update()
{
    // Hurry counts only while the cards move or the reveal waits.
    const bool hurry = hurried((phase_ == phase_shuffling || phase_ == phase_reveal) && !sub_screen_open());
    StateWithStatusBar::Update();
    show_prize("prize", find_the_queen_win_step);
    JX::Layout* layout = main_layout();
    // While the loss screen drains, the turned cards stay as they lie.
    if (layout)
        layout->frozen = phase_ == phase_lost;
    if (sub_screen_open())
        return;
    if (gamble_lost()) {
        leave_after_loss();
        return;
    }
    // The layout takes input only while the player can start or pick.
    if (layout)
        layout->inputEnabled = phase_ == phase_ready || phase_ == phase_choose;
    switch (phase_) {
    case phase_ready:
        wait_for_start();
        break;
    case phase_shuffling:
        shuffle_step(hurry);
        break;
    case phase_choose:
        choose();
        break;
    case phase_reveal:
        reveal(hurry);
        break;
    // A loss waits here; once the loss screen closes, gamble_lost above sends the screen back to
    // the table.
    case phase_lost:
        break;
    case phase_won:
        // After a win the layout raises reset; Restart replays the layout and the game returns to
        // ready, with games_ still counting.
        if (layout && variable_int(reset_name) != 0) {
            layout->Restart();
            phase_ = phase_ready;
        }
        break;
    }
}

void StreetShuffle::wait_for_start()
{
    TutorialHints& hints = TutorialHints::current();
    hints.offer(queen_hint, nullptr);
    hints.offer(start_hint, nullptr);
    // Start is set ready even on the frame the game starts; shuffle_step hides it on the next
    // frame.
    if (variable_int(trigger_name) == started)
        start_game();
    set_button_state("start", start_ready);
    release_bets(button_hidden);
}

void StreetShuffle::start_game()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // Home positions are parsed back from the layout's text variables; strtof gives 0 for text it
    // cannot read.
    std::array<std::array<float, 2>, CardShuffle::card_count> homes {};
    for (int i = 0; i < CardShuffle::card_count; ++i) {
        homes[i][0] = std::strtof(layout->GetVariable(pos_x[i]).c_str(), nullptr);
        homes[i][1] = std::strtof(layout->GetVariable(pos_y[i]).c_str(), nullptr);
    }
    GameplayController& game = controller();
    // The swap count comes from a random 32-bit value and the level factor, the same factor that
    // scales later speeds.
    const float speed = games_ == 0 ? CardShuffle::first_game_speed(game.luck_scaled_random())
                                    : CardShuffle::next_game_speed(shuffle_.speed(), game.level_factor());
    shuffle_.begin(homes, speed, CardShuffle::swap_count(JX::random_u32(), game.level_factor()));
    ++games_;
    phase_ = phase_shuffling;
    // The trigger is used up, and a card clicked before the shuffle picks nothing.
    layout->SetVariableInt(trigger_name, 0);
    layout->SetVariableInt(selected_card, -1);
}

void StreetShuffle::shuffle_step(bool hurry)
{
    set_button_state("start", button_hidden);
    const bool done = hurry ? shuffle_.finish(AnimationStep()) : shuffle_.update(AnimationStep());
    // When a new pair starts swapping, both its cards are brought in front of the third so they
    // slide over it.
    if (shuffle_.pair_started()) {
        JX::Layout* layout = main_layout();
        JX::Layout_Animation* animation = layout ? layout->current : nullptr;
        const CardShuffle::Pair pair = shuffle_.moving();
        if (animation) {
            for (const int record : {pair.a, pair.b})
                if (JX::Layout_AnimationItem* item = animation->FindItem(card_items[record]))
                    animation->BringToFront(item);
        }
    }
    // Positions are written on every step, the last one included, so the layout shows the cards
    // where the shuffle left them.
    write_positions();
    if (done) {
        phase_ = phase_choose;
        // Bet buttons show only once the shuffle is done.
        release_bets(button_shown);
        focus_middle_bet();
    }
}

// The keyboard focus waits on the middle place, so that Left and Right reach the others at once.
void StreetShuffle::focus_middle_bet()
{
    JX::Layout* layout = main_layout();
    JX::Layout_Animation* animation = layout ? layout->current : nullptr;
    if (!animation)
        return;
    if (JX::Layout_AnimationItem* item = animation->FindItem(middle_bet))
        animation->focusedItem = item;
}

void StreetShuffle::write_positions()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    for (int i = 0; i < CardShuffle::card_count; ++i) {
        const CardShuffle::Record& record = shuffle_.record(i);
        // Positions go back as %f text, the form start_game parses for the next game's homes.
        layout->GetVariable(pos_x[i]).format("%f", static_cast<double>(record.x));
        layout->GetVariable(pos_y[i]).format("%f", static_cast<double>(record.y));
    }
}

void StreetShuffle::choose()
{
    TutorialHints::current().offer(pick_hint, nullptr);
    selected_ = -1;
    for (int place = 0; place < CardShuffle::card_count; ++place) {
        // The first held place wins: its button is marked chosen, the others are hidden, and the
        // record lying at that place becomes the pick.
        if (!held(bets[place]))
            continue;
        for (int other = 0; other < CardShuffle::card_count; ++other)
            set_button_state(bets[other], other == place ? button_chosen : button_hidden);
        selected_ = shuffle_.record_at(place);
        break;
    }
    if (selected_ < 0) {
        // Without a held bet, a card item clicked in the layout picks its record directly; values
        // outside 0 to 2 pick nothing.
        const int clicked_card = variable_int(selected_card);
        selected_ = clicked_card >= 0 && clicked_card < CardShuffle::card_count ? clicked_card : -1;
    }
    if (selected_ < 0)
        return;
    phase_ = phase_reveal;
    timer_ = reveal_seconds;
    if (JX::Layout* layout = main_layout()) {
        // open_cards tells the layout which record to turn over, and selected_card is cleared so
        // the click is not read again.
        layout->SetVariableInt(open_cards, selected_);
        layout->SetVariableInt(selected_card, -1);
    }
}

void StreetShuffle::reveal(bool hurry)
{
    timer_ -= AnimationStep();
    // The countdown runs in animation steps from reveal_seconds; a hurry ends the wait at once.
    if (timer_ >= 0.0f && !hurry)
        return;
    // Only the queen record wins; a win adds find_the_queen_win_step to the second multiplier, and
    // a loss sets the gamble-lost flag through open_result.
    const bool won = selected_ == CardShuffle::queen;
    if (won)
        controller().add_multiplier2(find_the_queen_win_step);
    phase_ = won ? phase_won : phase_lost;
    open_result(won);
}

void StreetShuffle::release_bets(int state)
{
    for (const char* bet : bets) {
        // Each bet is reset before its state is set, so a press from an earlier frame is not taken
        // as a pick.
        reset_button(bet, false);
        set_button_state(bet, state);
    }
}

} // namespace Tolvik
