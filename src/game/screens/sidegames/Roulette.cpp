/*
 * Runs card roulette as a phase machine held in phase_. new_bet clears the bet; choose reads the
 * bet from the layout variable "bet" and waits for start; spinning and settling advance
 * RouletteWheel until it settles. evaluate then pays the bet or opens the loss screen, and the
 * cycle returns to new_bet. Layout input is enabled only while choosing. draw_item places the
 * wheel's visible cards on an arc below the "wheel" item and fades the ones near the arc's ends.
 */
#include "game/screens/sidegames/Roulette.h"

#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "core/Random.h"
#include "game/rules/GameplayController.h"
#include "game/rules/RouletteBets.h"
#include "game/screens/base/Cards.h"
#include "game/screens/base/GambleLost.h"
#include "game/screens/base/TutorialHints.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Tolvik {

namespace {

constexpr uint32_t bet_name = JX::nameHash("bet");
constexpr uint32_t wheel_item = JX::nameHash("wheel");
constexpr int select_hint = 36;
constexpr int start_hint = 37;
// The sound of a sector passing the pointer.
constexpr size_t sector_sound = 0;

// The outermost cards fade over this many degrees of turn, so that cards come and go softly at
// the ends of the arc.
constexpr float fade_from = 22.5f;
constexpr float fade_span = 11.25f;

// Full alpha up to 22.5 degrees either side of upright, then linear down to zero at 33.75 degrees:
// a card at 28.125 degrees gets 1 - 5.625 / 11.25 = 0.5.
float edge_alpha(float rotation)
{
    const float beyond = std::fabs(rotation) - fade_from;
    return beyond <= 0.0f ? 1.0f : std::fmax(0.0f, 1.0f - beyond / fade_span);
}

} // namespace

Roulette::Roulette()
    : SideGameScreen(id, layout_file)
{
}

bool Roulette::Enter()
{
    const bool entered = SideGameScreen::Enter();
    add_sounds({"roulette_sfx"});
    phase_ = phase_new_bet;
    bet_ = roulette_no_bet;
    // Each visit starts with the wheel resting on a whole sector chosen from a random float.
    wheel_.rest_at(RouletteWheel::whole_sector(JX::random_float()));
    return entered;
}

void Roulette::Update()
{
    const bool turning = phase_ == phase_spinning || phase_ == phase_settling;
    // The hurry request is read before the base update, and it counts only while the wheel turns
    // and no sub-screen is open.
    const bool hurry = hurried(turning && !sub_screen_open());
    StateWithStatusBar::Update();
    // While a screen switch or a result sub-screen is up, the phases do not advance, so the wheel
    // stays where it settled.
    if (switching_screens() || sub_screen_open())
        return;
    // A loss flagged by open_result is acted on only once the loss screen has closed;
    // leave_after_loss retries each frame until nothing blocks it.
    if (gamble_lost()) {
        leave_after_loss();
        return;
    }
    if (JX::Layout* layout = main_layout())
        layout->inputEnabled = phase_ == phase_choose;
    // Prize texts are refreshed every frame, including while the wheel turns.
    show_prize("colour_prize", roulette_payout(roulette_red));
    show_prize("other_prize", roulette_payout(roulette_hearts));
    show_prize("prize", roulette_payout(bet_));
    switch (phase_) {
    case phase_new_bet:
        bet_ = roulette_no_bet;
        set_text("bet", "");
        phase_ = phase_choose;
        break;
    case phase_choose:
        choose();
        break;
    case phase_spinning:
    case phase_settling:
        turn(hurry);
        break;
    }
}

void Roulette::choose()
{
    TutorialHints& hints = TutorialHints::current();
    hints.offer(select_hint, nullptr);
    JX::Layout* layout = main_layout();
    // With no layout the bet counts as none, so choose hides start and returns.
    bet_ = layout ? roulette_bet(layout->GetVariable(bet_name).c_str()) : roulette_no_bet;
    if (bet_ == roulette_no_bet) {
        // A press without a bet is let go and forgotten.
        reset_button("start", false);
        set_button_state("start", start_hidden);
        return;
    }
    set_button_state("start", start_ready);
    hints.offer(start_hint, nullptr);
    // Start is only looked at once a bet exists.
    if (!clicked("start"))
        return;
    reset_button("start", false);
    set_button_state("start", start_turning);
    // The spin speed comes from a random float; because inputEnabled is set before the phase
    // switch, layout input goes off from the next frame.
    wheel_.spin(RouletteWheel::spin_speed(JX::random_float()));
    phase_ = phase_spinning;
}

void Roulette::turn(bool hurry)
{
    // Both calls report whether the wheel has settled on this frame.
    const bool settled = hurry ? wheel_.finish(AnimationStep()) : wheel_.update(AnimationStep());
    // take_tick reports a sector passing the pointer; the sound plays only when a sound manager
    // exists.
    if (wheel_.take_tick() && sound)
        sound->play(sound_id(sector_sound));
    // phase_settling only marks that the wheel is slowing; both phases take the same path through
    // turn.
    if (wheel_.motion() == RouletteWheel::Motion::settling)
        phase_ = phase_settling;
    if (!settled)
        return;
    // The start button is released before the result opens, and new_bet clears the bet on the next
    // frame the phases run.
    reset_button("start", false);
    evaluate();
    phase_ = phase_new_bet;
}

void Roulette::evaluate()
{
    // A win adds the bet's payout steps to the second multiplier before the result screen opens; a
    // loss adds nothing, and open_result sets the gamble-lost flag.
    const bool won = roulette_wins(bet_, wheel_.result());
    if (won)
        controller().add_multiplier2(roulette_payout(bet_));
    open_result(won);
}

void Roulette::draw_item(JX::Layout_Item& item, const char*)
{
    if (item.name != wheel_item)
        return;
    const JX::Layout_Values& values = item.current;
    const float scale = values.scale.value;
    const float centre_x = values.world[0];
    // The wheel's centre lies wheel_radius scaled card units below the item's world position, so
    // the upright card's centre sits on the item.
    const float centre_y = values.world[1] + wheel_radius * scale;
    std::array<RouletteWheel::ShownCard, RouletteWheel::shown_cards> shown;
    wheel_.shown(shown);
    for (const RouletteWheel::ShownCard& card : shown) {
        const float alpha = values.alpha.value * edge_alpha(card.rotation);
        // Cards faded fully out are skipped.
        if (alpha <= 0.0f)
            continue;
        const float radians = card.rotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // The card's centre on the arc; its top-left corner turned with it about that centre.
        const float mid_x = centre_x + wheel_radius * scale * s;
        const float mid_y = centre_y - wheel_radius * scale * c;
        const float half_w = Cards::width / 2.0f * scale;
        const float half_h = Cards::height / 2.0f * scale;
        // Turning the half-size vector (half_w, half_h) by the card's angle and taking it from the
        // centre gives the turned top-left corner; at 0 degrees this is simply mid minus (half_w,
        // half_h).
        const CardTransform transform {
            mid_x - (half_w * c - half_h * s), mid_y - (half_w * s + half_h * c), scale, card.rotation};
        Cards::instance().draw(*card.card, transform, 0.0f, false, Cards::whole, alpha);
    }
}

} // namespace Tolvik
