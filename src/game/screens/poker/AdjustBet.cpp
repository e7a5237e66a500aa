/*
 * The bet screen sets the gamble-lost flag, turns on the parent status bar's cash pulse while it
 * is open, and puts the controller's bet factor into the slider. Each frame, Update shows the bet
 * and handles okay and a slider change. It then runs the held minus and plus buttons and the arrow
 * step, and finally writes the controller's factor back, so the slider follows any change made in
 * that frame.
 */
#include "game/screens/poker/AdjustBet.h"

#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/StateWithStatusBar.h"
#include "game/screens/base/StatusBar.h"
#include "layout/Layout.h"
#include "layout/LayoutNumbers.h"

#include <algorithm>

namespace Tolvik {

namespace {
constexpr uint32_t bet_factor = JX::nameHash("betfactor");
constexpr uint32_t cash_pulse = JX::nameHash("cashpulse");
// An arrow on the slider: -1 or 1 steps the bet once.
constexpr uint32_t arrow_step = JX::nameHash("betstep");
} // namespace

AdjustBet::AdjustBet()
    : StateWithButtons(id)
{
    flags |= Flag_Modal;
}

bool AdjustBet::Enter()
{
    // Poker::Enter reads this flag through gamble_lost() to pick its entry layout.
    set_gamble_lost(true);
    const bool loaded = LoadLayouts("layout_enter_sub.xml", "layout_adjust_bet.xml", "layout_exit_sub.xml", nullptr, nullptr);
    if (JX::Layout* layout = main_layout()) {
        // The printed number is read back with LayoutTextToFloat when the slider reports a change.
        layout->GetVariable(bet_factor).format("%f", static_cast<double>(controller().game().bet_factor));
        layout->SetVariableInt("blinklimit", 0);
    }
    write_texts();
    add_sounds({"snd_bet_step"});
    // A button still down from an earlier visit counts as a new press.
    direction_ = 0;
    set_cash_pulse(true);
    return StateWithButtons::Enter() && loaded;
}

void AdjustBet::write_texts()
{
    if (JX::Layout* layout = main_layout())
        layout->GetVariable("limitxt") = controller().bet_limit_text();
}

void AdjustBet::Leave()
{
    set_cash_pulse(false);
    StateWithButtons::Leave();
}

void AdjustBet::set_cash_pulse(bool on)
{
    // The dynamic_cast gives null when the parent has no status bar, and then nothing is set.
    if (auto* table = dynamic_cast<StateWithStatusBar*>(Parent()))
        if (JX::Layout* bar = table->status_bar().layout())
            bar->SetVariableInt(cash_pulse, on ? 1 : 0);
}

void AdjustBet::Update()
{
    StateWithButtons::Update();
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    layout->GetVariable("betamount") = controller().bet_text();
    set_button_state("okay", 1);
    if (clicked("okay")) {
        reset_button("okay", false);
        close();
    }
    if (clicked("betfactor")) {
        reset_button("betfactor", false);
        controller().set_bet_factor(JX::LayoutTextToFloat(layout->GetVariable(bet_factor)));
    }
    repeat_steps();
    if (const int key_step = variable_int(arrow_step); key_step != 0) {
        layout->SetVariableInt(arrow_step, 0);
        // Only the sign matters, so a larger value still steps once.
        step_bet(key_step > 0 ? 1 : -1);
    }
    layout->GetVariable(bet_factor).format("%f", static_cast<double>(controller().game().bet_factor));
}

void AdjustBet::repeat_steps()
{
    int direction = 0;
    // When both buttons are down, minus wins.
    if (variable_int("minus") != 0)
        direction = -1;
    else if (variable_int("plus") != 0)
        direction = 1;
    if (direction != direction_) {
        direction_ = direction;
        // A new direction, or a release, starts again at speed 1 and a zero timer, so the first
        // frame of a press always steps at once.
        repeat_speed_ = 1.0f;
        repeat_timer_ = 0.0f;
    }
    if (direction_ == 0)
        return;
    repeat_timer_ -= repeat_speed_ * step;
    if (repeat_timer_ > 0.0f)
        return;
    // Example with a step of 1/60: the timer goes to -0.0167, then +0.35 makes 0.333, which is one
    // step. At speed 1.6 the next step comes about 13 frames later. At the cap of 50, about 2.4
    // steps fall into each frame.
    while (repeat_timer_ <= 0.0f) {
        repeat_timer_ += repeat_interval;
        step_bet(direction_);
    }
    // The speed rises once for each frame that stepped, not once for each step.
    repeat_speed_ = std::min(repeat_speed_ + repeat_speed_up, max_repeat_speed);
}

void AdjustBet::step_bet(int direction)
{
    controller().step_bet(direction);
    // sound_id(0) is the one sound that Enter adds.
    if (sound)
        sound->play(sound_id(0));
}

} // namespace Tolvik
