/*
 * Shows the settings as layout variables and keeps them in step with the settings. Enter copies
 * the settings in. Each Update writes every value back, refreshes the buttons and the online
 * status line, and handles clicks. Leave passes the online choice to the leaderboards store.
 * Turning online scores on opens the child sign-in screen. When it closes,
 * refuse_online_without_details switches them back off if the name or mail is missing.
 * seen_sign_in_ is counted from Enter, so only sign-ins tried while the panel is open can turn the
 * switch off.
 */
#include "game/screens/menus/Options.h"

#include "app/GameManager.h"
#include "appcore/FourColourCards.h"
#include "appcore/GameSpeed.h"
#include "appcore/ReducedMotion.h"
#include "appcore/Settings.h"
#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "game/rules/CoachMode.h"
#include "game/rules/GameplayController.h"
#include "game/screens/base/StateWithStatusBar.h"
#include "game/screens/menus/Login.h"
#include "game/screens/menus/OnlineSignIn.h"
#include "layout/Layout.h"
#include "layout/LayoutNumbers.h"
#include "layout/Tutorials.h"
#include "online/Facebook.h"
#include "online/Leaderboards.h"

#include <algorithm>
#include <new>

namespace Tolvik {

namespace {

constexpr const char* autohold_setting = "autohold";
constexpr uint32_t music_volume = JX::nameHash("musicvol");
constexpr uint32_t sound_volume = JX::nameHash("soundvol");
constexpr uint32_t autohold = JX::nameHash("autohold");
constexpr uint32_t language = JX::nameHash("language");
constexpr uint32_t full_screen = JX::nameHash("fullscreen");
constexpr uint32_t online_scores = JX::nameHash("useonlinescores");
constexpr uint32_t sharing_on = JX::nameHash("usefb");
constexpr uint32_t game_speed = JX::nameHash("gamespeed");
constexpr uint32_t reduced_motion = JX::nameHash("reducedmotion");
constexpr uint32_t four_colour = JX::nameHash("fourcolour");
constexpr uint32_t coach = JX::nameHash("coach");
// On while every first-time hint is still to come; turned on, they all come again.
constexpr uint32_t hints_again = JX::nameHash("hintsagain");

// Keeps a volume in 0..1: "1.5" gives 1.0 and "-0.2" gives 0.0.
float volume_of(const JX::TString& text)
{
    return std::clamp(JX::LayoutTextToFloat(text), 0.0f, 1.0f);
}

} // namespace

Options::Options(bool in_game)
    : StateWithButtons(id)
    , in_game_(in_game)
{
    // Modal in both places; over a playing screen it also pauses that screen.
    flags |= Flag_Modal;
    if (in_game)
        flags |= Flag_PauseParent;
    // The keys are registered here, before Enter and copy_settings_into_layout read them.
    settings->registerKey(autohold_setting, nullptr);
    register_coach_setting(*settings);
    register_online_settings(*settings);
    // The child screen that open(screen_login) shows when online scores are turned on.
    Children().RegisterState(new (std::nothrow) Login);
}

bool Options::Enter()
{
    // The in-game layout is picked whenever the panel was built with in_game set.
    const bool loaded = LoadLayouts("layout_enter_sub.xml",
        in_game_ ? "layout_options_ingame.xml" : "layout_options.xml", "layout_exit_sub.xml", nullptr, nullptr);
    // The only sound added here; write_volume plays it as sound_id(0).
    add_sounds({"snd_slider"});
    const bool entered = StateWithButtons::Enter();
    sign_in_wanted_ = false;
    slider_sound_timer_ = 0.0f;
    // Over a game, every playing sound is stopped while the panel is open.
    if (in_game_ && sound)
        sound->stopAll();
    // The baseline for sign_in_failed_since: attempts made before the panel opened are never
    // counted as its failures.
    seen_sign_in_ = leaderboards->signInAttempts();
    missing_ = nullptr;
    signing_in_ = false;
    if (JX::Layout* layout = main_layout())
        copy_settings_into_layout(*layout);
    // Reports success only when the layouts loaded and the base Enter succeeded.
    return entered && loaded;
}

void Options::copy_settings_into_layout(JX::Layout& layout)
{
    // Written as text with "%f", so 0.5 becomes "0.500000"; volume_of reads it back the same way.
    layout.GetVariable(music_volume).format("%f", static_cast<double>(volume_of(settings->get("music"))));
    layout.GetVariable(sound_volume).format("%f", static_cast<double>(volume_of(settings->get("sound"))));
    layout.SetVariableInt(autohold, settings->get(autohold_setting).toInt() != 0 ? 1 : 0);
    layout.GetVariable(language) = settings->get("language");
    layout.SetVariableInt(full_screen, settings->get("fullscreen").toInt() != 0 ? 1 : 0);
    layout.SetVariableInt(game_speed, static_cast<int>(JX::gameSpeedOf(*settings)));
    layout.SetVariableInt(reduced_motion, JX::reducedMotion.isOn(*settings) ? 1 : 0);
    layout.SetVariableInt(four_colour, JX::fourColourCards.isOn(*settings) ? 1 : 0);
    layout.SetVariableInt(coach, static_cast<int>(coach_mode_of(*settings)));
    // The switch is on only while no first-time hint has been shown.
    layout.SetVariableInt(hints_again, manager->GetTutorials().AnyShown() ? 0 : 1);
    // Only layouts that have the online switch get it; write_settings and Leave make the same
    // check.
    if (layout.HasVariable(online_scores))
        layout.SetVariableInt(online_scores, online_scores_on(*settings, leaderboards) ? 1 : 0);
}

void Options::Update()
{
    StateWithButtons::Update();
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    layout->SetVariableInt(sharing_on, sharing->IsConnected() ? 1 : 0);
    set_button_state("usefb", sharing->IsAvailable() ? 1 : 0);
    // The hints' switch stands in the sharing switch's row while sharing is not offered.
    set_button_state("hintsagain", sharing->IsAvailable() ? 0 : 1);
    if (layout->HasVariable(online_scores)) {
        // signing_in_ is set when the sign-in screen is opened. The first frame with no sub-screen
        // open runs the check once and clears it.
        if (signing_in_ && !sub_screen_open()) {
            // Back from the sign-in screen without a name or mail address: the online scores stay off.
            signing_in_ = false;
            missing_ = refuse_online_without_details(*layout, *settings);
        } else if (missing_) {
            // Re-evaluated every frame, so the message disappears as soon as the settings hold a
            // valid name and mail.
            missing_ = missing_player_detail(*settings);
        }
        show_online_state(*layout, *manager, seen_sign_in_, missing_);
    }
    // The boards are online pages: their button shows while the online scores are on and reach
    // the server.
    const bool boards = layout->GetVariable(online_scores).toInt() != 0 && boards_reachable(*manager);
    set_button_state("showboard", boards ? 1 : 0);
    // Counts down by the frame's step and never goes below zero.
    slider_sound_timer_ = std::max(0.0f, slider_sound_timer_ - step);
    // While the parent is switching screens, clicks are ignored and nothing is written this frame.
    if (GameState* parent = Parent(); parent && parent->Children().IsSwitching())
        return;
    if (clicked("back")) {
        reset_button("back", false);
        close();
        return;
    }
    if (clicked("showboard")) {
        reset_button("showboard", false);
        // From the main menu no mode is current: the board of the mode chosen last.
        if (boards)
            leaderboards->ShowOnlineTable(controller().last_mode());
        return;
    }
    if (clicked("usefb")) {
        reset_button("usefb", false);
        toggle_sharing(*sharing);
        return;
    }
    if (clicked("hintsagain")) {
        reset_button("hintsagain", false);
        // Switch on (1) makes every hint come again; off (0) marks them all shown.
        manager->GetTutorials().SetAllShown(layout->GetVariable(hints_again).toInt() == 0);
        return;
    }
    if (clicked("exit")) {
        reset_button("exit", false);
        // There is no return here, so this frame's values are still written below.
        leave_for_menu();
    }
    // Writes every frame. Only an off-to-on change of the online switch asks for the sign-in
    // screen.
    if (write_settings(*layout))
        sign_in_wanted_ = true;
    if (sign_in_wanted_) {
        sign_in_wanted_ = false;
        signing_in_ = true;
        // Opened after the settings are written, so the sign-in screen reads the new
        // "useonlinescores".
        open(screen_login);
    }
}

bool Options::write_settings(JX::Layout& layout)
{
    // Called every frame; write_volume does nothing when the value is unchanged.
    write_volume("music", volume_of(layout.GetVariable(music_volume)));
    write_volume("sound", volume_of(layout.GetVariable(sound_volume)));
    settings->setInt(autohold_setting, layout.GetVariable(autohold).toInt() != 0 ? 1 : 0);
    // An empty language field leaves the stored language as it is.
    if (!layout.GetVariable(language).empty())
        settings->set("language", layout.GetVariable(language).c_str());
    settings->setInt("fullscreen", layout.GetVariable(full_screen).toInt() != 0 ? 1 : 0);
    // A value outside 0..gameSpeedCount-1 is pulled to the nearest end, and the same holds for the
    // coach mode below.
    settings->setInt(JX::gameSpeedKey,
        std::clamp(static_cast<int>(layout.GetVariable(game_speed).toInt()), 0, JX::gameSpeedCount - 1));
    settings->setInt(JX::reducedMotion.key, layout.GetVariable(reduced_motion).toInt() != 0 ? 1 : 0);
    settings->setInt(JX::fourColourCards.key, layout.GetVariable(four_colour).toInt() != 0 ? 1 : 0);
    settings->setInt(coach_setting, std::clamp(static_cast<int>(layout.GetVariable(coach).toInt()), 0, coach_mode_count - 1));
    if (!layout.HasVariable(online_scores))
        return false;
    // Returns true only for a change from off to on. A setting of 0 and a switch at 1 gives true;
    // 1 and 1 gives false.
    const bool was_on = settings->get(online_scores_setting).toInt() != 0;
    const bool on = layout.GetVariable(online_scores).toInt() != 0;
    settings->setInt(online_scores_setting, on ? 1 : 0);
    return on && !was_on;
}

// Stops when the stored volume already equals the new one, or when setFloat reports failure; in
// either case no tick plays.
void Options::write_volume(const char* setting, float value)
{
    // "1" and "1.000000" are the same volume: no change to write or to hear.
    if (volume_of(settings->get(setting)) == value || !settings->setFloat(setting, value))
        return;
    // The tick sounds at the new sound volume, so moving that slider lets the player hear it.
    if (slider_sound_timer_ <= 0.0f && sound) {
        // Plays at most once per slider_sound_interval of accumulated step while the slider keeps
        // moving.
        sound->play(sound_id(0));
        slider_sound_timer_ = slider_sound_interval;
    }
}

void Options::leave_for_menu()
{
    // Closes the panel first. A table screen underneath then leaves in its own way; otherwise the
    // main menu is switched to, if it is registered.
    close();
    if (auto* table = dynamic_cast<StateWithStatusBar*>(Parent()))
        table->leave_for_menu();
    else if (manager->GetStates().Find(screen_main_menu))
        manager->SwitchTo(screen_main_menu);
}

void Options::Leave()
{
    // Applies the online choice before the base Leave, and only for layouts that have the switch.
    if (JX::Layout* layout = main_layout(); layout && layout->HasVariable(online_scores))
        apply_online_setting(*settings, leaderboards);
    StateWithButtons::Leave();
}

} // namespace Tolvik
