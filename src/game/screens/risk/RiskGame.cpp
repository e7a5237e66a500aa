/*
 * Runs both risk ladders, choosing by id: all-or-nothing uses "layout_risk1.xml" with the stake
 * pictures, and the other ladder uses "layout_risk2.xml" with the side-game pictures. RiskLadder
 * holds the game itself. It calls back through the RiskLadderView methods below for buttons,
 * sounds, intro music, hints, the loss and the way out. Update advances the ladder only while no
 * screen switch, sub-screen or tutorial hint is in the way. It then writes the ladder's needle,
 * rung and intro state into the layout, and the intro music keeps fading even while the ladder
 * waits.
 */
#include "game/screens/risk/RiskGame.h"

#include "app/GameManager.h"
#include "audio/MusicManager.h"
#include "audio/Song.h"
#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "game/rules/BlackJackRules.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayRules.h"
#include "game/rules/HigherLowerRules.h"
#include "game/rules/RouletteBets.h"
#include "game/screens/base/Cards.h"
#include "game/screens/base/TutorialHints.h"
#include "layout/Layout.h"
#include "layout/Layout_Item.h"

namespace Tolvik {

namespace {

constexpr uint32_t needle_name = JX::nameHash("needle");
constexpr uint32_t rung_name = JX::nameHash("rung");
constexpr uint32_t intro_name = JX::nameHash("intro");
constexpr uint32_t vol_start = JX::nameHash("vol_start");

// Indexed by Button, so the order here must match the enum's values.
constexpr const char* button_names[] = {"risk", "share", "cashin"};

// Each list is indexed by the card digit in draw_card, so names[i] is drawn for digit i.
constexpr RiskGame::PictureNames stake_pictures = {"risk1_x0", "risk1_x2", "risk1_x4", "risk1_x5", "risk1_gamble"};
constexpr RiskGame::PictureNames side_game_pictures
    = {"risk2_x0", "risk2_roulette", "risk2_blackjack", "risk2_bigorsmall", "risk2_streetshuffle"};

// What a win in the side game of each rung of the side-game ladder adds to the second
// multiplier: the roulette's colours and its other bets, blackjack, higher or lower, the queen.
struct RungPrize {
    const char* variable;
    int64_t steps;
    int64_t other_steps; // another bet of the same game, or 0
};
// The rungs' prizes for roulette, blackjack, higher or lower and find the queen.
const RungPrize rung_prizes[] = {
    {"prize1", roulette_payout(roulette_red), roulette_payout(roulette_hearts)},
    {"prize2", BlackJackRules::win_step, 0},
    {"prize3", HigherLowerRules::win_step, 0},
    {"prize4", find_the_queen_win_step, 0},
};

// Any id other than all-or-nothing gets the time-to-gamble rules.
RiskLadderKind kind_of(int id)
{
    return id == screen_risk_all_or_nothing ? RiskLadderKind::all_or_nothing : RiskLadderKind::time_to_gamble;
}

int screen_of(RiskExit exit)
{
    switch (exit) {
    case RiskExit::time_to_gamble:
        return screen_risk_time_to_gamble;
    case RiskExit::higher_lower:
        return screen_bigger_smaller;
    case RiskExit::blackjack:
        return screen_blackjack;
    case RiskExit::find_the_queen:
        return screen_street_shuffle;
    case RiskExit::roulette:
        return screen_roulette;
    case RiskExit::poker_table:
        // poker_table falls through to screen_poker, like any value not listed.
        break;
    }
    return screen_poker;
}

} // namespace

RiskGame::RiskGame(int id)
    : StateWithStatusBar(id)
    , ladder_(kind_of(id), controller(), *this, engine_draws())
{
}

const char* RiskGame::layout_for(int id)
{
    return id == screen_risk_all_or_nothing ? "layout_risk1.xml" : "layout_risk2.xml";
}

const RiskGame::PictureNames& RiskGame::pictures_for(int id)
{
    return id == screen_risk_all_or_nothing ? stake_pictures : side_game_pictures;
}

bool RiskGame::Enter()
{
    const PictureNames& names = pictures_for(Id());
    // Pictures are added in list order, so picture(i) in draw_card is names[i].
    add_pictures({names[0], names[1], names[2], names[3], names[4]});
    const bool loaded = LoadLayouts("layout_enter_heart.xml", layout_for(Id()), nullptr, nullptr, nullptr);
    add_sounds({"won", "won", "risiko1a", "risiko1b", "risiko2a", "risiko2b", "risiko3a", "risiko3b", "risiko4a",
        "risiko4b"});
    if (JX::Layout* enter = GetLayout(Slot_Enter))
        enter->SetVariableInt(vol_start, 1);
    // The intro music state is cleared on each entry before the ladder can start its song.
    intro_song_ = 0;
    music_fade_left_ = 0.0f;
    ladder_.enter();
    const bool entered = StateWithStatusBar::Enter();
    // Written right after entry, so the first frame already shows the ladder's needle, rung and
    // intro flag.
    show_ladder();
    show_rung_prizes();
    return entered && loaded;
}

void RiskGame::show_rung_prizes()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    // The win does not change on this ladder: what each side game adds is written once.
    const int64_t base = controller().win_sum_after_adding(1) - controller().win_sum();
    for (const RungPrize& prize : rung_prizes) {
        const uint32_t name = JX::nameHash(prize.variable);
        // A layout may lack some prize variables; those prizes are skipped.
        if (!layout->HasVariable(name))
            continue;
        JX::TString& text = layout->GetVariable(name);
        text.clear();
        append_gain(text, base * prize.steps);
        // Only roulette has a second bet; both gains are shown, split by " / ".
        if (prize.other_steps != 0) {
            text.append(" / ");
            append_gain(text, base * prize.other_steps);
        }
    }
}

bool RiskGame::ladder_runs() const
{
    return !switching_screens() && !sub_screen_open() && !TutorialHints::current().showing();
}

void RiskGame::Update()
{
    // The intro is cut short only while the ladder runs and is still in its intro phase.
    if (hurried(ladder_runs() && ladder_.phase() == RiskLadder::phase_intro))
        ladder_.end_intro();
    StateWithStatusBar::Update();
    if (ladder_runs())
        ladder_.update(AnimationStep());
    fade_intro_music();
    show_ladder();
}

void RiskGame::Leave()
{
    // The intro song is stopped before the ladder leaves, and the volume is set back.
    end_intro_music();
    ladder_.leave();
    StateWithStatusBar::Leave();
}

void RiskGame::show_ladder()
{
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    layout->GetVariable(needle_name).format("%f", static_cast<double>(ladder_.needle()));
    layout->SetVariableInt(rung_name, static_cast<int>(ladder_.rung()));
    const bool intro = ladder_.phase() == RiskLadder::phase_setup || ladder_.phase() == RiskLadder::phase_intro;
    layout->SetVariableInt(intro_name, intro ? 1 : 0);
}

void RiskGame::draw_card(int digit, const CardTransform& transform, JX::Layout_Item& item)
{
    // Negative digits and digits past the ladder's pictures draw nothing.
    if (digit < 0 || static_cast<unsigned>(digit) >= RiskLadder::picture_count)
        return;
    // The ladder's own alpha, which depends on reduced motion, is multiplied by the item's fade.
    const float alpha
        = ladder_.picture_alpha(static_cast<unsigned>(digit), manager->IsMotionReduced()) * item.current.alpha.value;
    Cards::instance().draw_picture(picture(static_cast<size_t>(digit)), transform, alpha, RiskLadder::picture_scale);
}

// ---- RiskLadderView ----

bool RiskGame::intro_done()
{
    // With no enter layout, the intro counts as done at once.
    return !GetLayout(Slot_Enter) || IsFinished(Slot_Enter, true);
}

bool RiskGame::pressed(Button button)
{
    const char* name = button_names[button];
    // A held button counts as pressed on every frame of the press.
    if (held(name))
        return true;
    // A click without a press the ladder saw: Enter on the focused button, or a press and
    // release inside one frame. A click that ends a press already seen is used up here too.
    if (!clicked(name))
        return false;
    reset_button(name, false);
    return true;
}

bool RiskGame::cashin_clicked()
{
    // Unlike pressed, holding "cashin" down does not count; only a click does.
    if (!clicked("cashin"))
        return false;
    reset_button("cashin", false);
    return true;
}

void RiskGame::set_button_state(Button button, int32_t state)
{
    StateWithButtons::set_button_state(button_names[button], state);
}

void RiskGame::play_sound(unsigned index)
{
    if (sound)
        sound->play(sound_id(index));
}

void RiskGame::start_intro_music()
{
    if (!music)
        return;
    intro_song_ = music->loadSong("risikostart");
    music->playSong(intro_song_);
}

void RiskGame::stop_intro_music()
{
    // The fade starts only while a song is playing. fade_intro_music then lowers it over
    // music_fade_seconds.
    if (intro_song_ != 0)
        music_fade_left_ = music_fade_seconds;
}

void RiskGame::fade_intro_music()
{
    if (intro_song_ == 0 || music_fade_left_ <= 0.0f)
        return;
    music_fade_left_ -= step;
    JX::Song* song = music ? music->song(intro_song_) : nullptr;
    if (music_fade_left_ <= 0.0f || !song) {
        end_intro_music();
        return;
    }
    // The gain falls linearly: with half the fade left, the song plays at half of its volume times
    // the music volume.
    song->setGain(song->volume() * music->volume() * music_fade_left_ / music_fade_seconds);
}

void RiskGame::end_intro_music()
{
    if (music && intro_song_ != 0) {
        // The song is stopped with the call's flag set.
        music->stopSong(intro_song_, true);
        // The next song starts at its full volume.
        music->applyVolume();
    }
    intro_song_ = 0;
    music_fade_left_ = 0.0f;
}

void RiskGame::offer_hint(uint32_t hint)
{
    TutorialHints::current().offer(static_cast<int>(hint), nullptr);
}

void RiskGame::show_loss()
{
    // Without its loss screen the loss is booked at once.
    if (!open_if_registered(screen_side_game_lost))
        controller().lose();
}

bool RiskGame::can_leave_to(RiskExit exit) const
{
    // A way out is offered only when its target screen is registered.
    return manager->GetStates().Find(screen_of(exit)) != nullptr;
}

void RiskGame::leave_to(RiskExit exit)
{
    manager->SwitchTo(screen_of(exit));
}

} // namespace Tolvik
