/*
 * Shows the loss screen for either id. The poker id books the loss on entry. The side-game id
 * reads the win on entry and drains it away in Update with a sound per step, fading the parent's
 * coins meanwhile. It then closes, and Leave books that loss.
 */
#include "game/screens/results/YouLost.h"

#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/GambleLost.h"
#include "layout/Layout.h"

#include <algorithm>
#include <cmath>

namespace Tolvik {

namespace {
constexpr uint32_t coin_alpha = JX::nameHash("coinalpha");
} // namespace

YouLost::YouLost(int id)
    : StateWithButtons(id)
{
    flags |= Flag_Modal | Flag_GameSpeed;
}

bool YouLost::Enter()
{
    set_gamble_lost(true);
    bool loaded = false;
    if (Id() == screen_poker_lost) {
        loaded = LoadLayouts("layout_enter_sub.xml", "layout_you_lost.xml", "layout_exit_sub.xml", nullptr, nullptr);
        controller().lose();
    } else {
        loaded = LoadLayouts("layout_enter_sub.xml", "layout_subgame_lost.xml", "layout_exit_sub.xml", nullptr, nullptr);
        add_sounds({"sub_lost3", "sub_lost2", "sub_lost1"});
    }
    drain_timer_ = 0.0f;
    former_win_ = controller().win_sum();
    // A win of 100 gives steps of 33 and three sounds; a win of 2 gives steps of 1 and two sounds;
    // a win of 0 gives a step of 1 and no sound.
    drain_step_ = std::max<int64_t>(former_win_ / drain_steps, 1);
    sounds_left_ = static_cast<int>(std::min<int64_t>(former_win_, drain_steps));
    coin_alpha_ = 1.0f;
    // The sum shows from the start, also when there is nothing to drain.
    if (Id() == screen_side_game_lost)
        show_former_win(former_win_);
    return StateWithButtons::Enter() && loaded;
}

void YouLost::Update()
{
    StateWithButtons::Update();
    if (Id() == screen_side_game_lost)
        drain();
    close_on_variable("close");
}

void YouLost::drain()
{
    // Each frame lowers the coin alpha toward 0 and writes it into the parent's main layout as
    // "coinalpha".
    coin_alpha_ = std::fmax(coin_alpha_ - AnimationStep(), 0.0f);
    if (GameState* parent = Parent())
        if (JX::Layout* layout = parent->GetLayout(Slot_Main))
            layout->GetVariable(coin_alpha).format("%f", static_cast<double>(coin_alpha_));

    int64_t next = former_win_ - drain_step_;
    // A remainder smaller than one step goes straight to zero. A win of 100 thus shows 100, 67,
    // 34, then 0, because 34 - 33 = 1 is less than 33.
    if (next < drain_step_)
        next = 0;
    if (former_win_ >= drain_step_) {
        float h = drain_timer_;
        JX::Layout* layout = main_layout();
        const char* command = h > 1.0f ? "!disable" : "!enable";
        if (layout) {
            layout->SendCommand(command, "falling_fx");
            layout->SendCommand(command, "falling_fx2");
        }
        h = std::fmin(h, 1.0f);
        // With 100 moving to 67 and h at 0.5, the value is 83.5, which rounds to 84.
        const double shown = static_cast<double>(former_win_) + static_cast<double>(next - former_win_) * h;
        show_former_win(static_cast<int64_t>(std::trunc(shown + 0.5)));
    }
    // A sound plays only at the start of a step, while the timer is still 0. It uses index 2, then
    // 1, then 0 of the added sounds.
    if (drain_timer_ <= 0.0f && sounds_left_ > 0) {
        --sounds_left_;
        if (sound)
            sound->play(sound_id(static_cast<size_t>(sounds_left_)));
    }
    if (drain_timer_ >= drain_step_length) {
        drain_timer_ = 0.0f;
        // The screen closes at the end of a step once the win is spent or no sound is left. A win
        // of 0 still waits out one whole step.
        if (former_win_ == 0 || sounds_left_ == 0) {
            former_win_ = 0;
            show_former_win(0);
            close();
        } else {
            former_win_ = next;
        }
    } else {
        drain_timer_ += drain_rate * AnimationStep();
    }
}

void YouLost::show_former_win(int64_t value)
{
    set_text("formerwin", controller().format_money(value).c_str());
}

void YouLost::Leave()
{
    // The side-game loss is booked only here, after the drain has shown the win read on entry.
    if (Id() == screen_side_game_lost)
        controller().lose();
    StateWithButtons::Leave();
}

} // namespace Tolvik
