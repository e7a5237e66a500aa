// Reads arbitrary bytes as gameplay.dat, as they are and sealed, then plays
// every stored game a little. A damaged file must change nothing, no value a
// file holds may upset the rules, and what was read must save to a text that
// reads back to the same text.
#include "data/SealedText.h"
#include "game/rules/GamePlayStorage.h"
#include "game/rules/GameplayController.h"

#include <cstdint>

namespace {

int64_t fixed_clock()
{
    return 1'700'000'000;
}

void load(Tolvik::GameplayController& controller, JX::TString& contents)
{
    const JX::TString before = Tolvik::GamePlayStorage::build_text(controller);
    Tolvik::GamePlayStorage storage(controller);
    if (!storage.load_text(contents) && !Tolvik::GamePlayStorage::build_text(controller).equals(before))
        __builtin_trap();
}

void check_round_trip(const Tolvik::GameplayController& controller)
{
    const JX::TString text = Tolvik::GamePlayStorage::build_text(controller);
    Tolvik::GameplayController copy;
    Tolvik::GamePlayStorage storage(copy);
    JX::TString contents = text;
    if (!storage.load_text(contents) || !Tolvik::GamePlayStorage::build_text(copy).equals(text))
        __builtin_trap();
}

void play(Tolvik::GameplayController& controller, int32_t mode)
{
    controller.game() = *controller.stored(mode);
    controller.set_current_mode(mode);
    controller.update_bet_limit();
    controller.set_bet_factor(0.5f);
    controller.step_bet(+1);
    controller.step_bet(-1);
    controller.charge_bet();
    controller.luck(0.3f, 0.5f, 0.4f);
    controller.multiply(3);
    controller.add_multiplier2(2);
    controller.cash_in_half();
    controller.cash_in();
    controller.lose();
    controller.luck_scaled_random();
    controller.add_cash(controller.achievement_reward());
    controller.tick(0.5f);
    controller.check_end();
    controller.check_level_up();
    controller.cash_minus_bet_text();
    controller.win_text();
    controller.time_text();
    controller.date_text(false);
    controller.bet_limit_text();
    controller.restart_if_finished(false, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tolvik::GameplayController controller;
    controller.set_clock(fixed_clock);

    JX::TString contents;
    contents.assign(reinterpret_cast<const char*>(data), size);
    load(controller, contents);
    check_round_trip(controller);

    JX::TString sealed;
    sealed.assign(reinterpret_cast<const char*>(data), size);
    if (JX::seal(sealed, true))
        load(controller, sealed);

    for (int32_t mode = 0; mode < Tolvik::mode_count; ++mode)
        play(controller, mode);
    return 0;
}
