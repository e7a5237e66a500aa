/*
 * The welcome screen loads its layout and, on entry, copies the player's details, the stored
 * language and the online-scores choice into it. Each frame it writes what the layout holds back
 * into the settings. Update first checks whether a game controller has just chosen a player field
 * and, if so, hands that field to the on-screen keyboard child. It then refreshes the sharing and
 * online state and handles the sharing, back and online-scores buttons. missing_ carries what the
 * online scores lacked from the toggle to the message shown each frame.
 */
#include "game/screens/menus/Welcome.h"

#include "app/GameManager.h"
#include "appcore/Input.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "game/screens/menus/OnlineSignIn.h"
#include "game/screens/menus/ScreenKeyboard.h"
#include "layout/Layout.h"
#include "online/Facebook.h"
#include "online/Leaderboards.h"

#include <new>

namespace Tolvik {

namespace {
constexpr uint32_t language = JX::nameHash("language");
constexpr uint32_t online_scores = JX::nameHash("useonlinescores");
constexpr uint32_t sharing_on = JX::nameHash("usefb");
} // namespace

Welcome::Welcome()
    : StateWithButtons(id)
    , keyboard_(new (std::nothrow) ScreenKeyboard)
{
    flags |= Flag_Modal;
    Children().RegisterState(keyboard_);
    register_online_settings(*settings);
}

bool Welcome::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_welcome.xml", "layout_exit_sub.xml", nullptr, nullptr);
    const bool entered = StateWithButtons::Enter();
    // The leaderboards' sign-in attempt count at entry, handed to show_online_state every frame.
    seen_sign_in_ = leaderboards->signInAttempts();
    // The lacking-detail message from an earlier visit is not carried into this one.
    missing_ = nullptr;
    if (JX::Layout* layout = main_layout()) {
        copy_player_into_layout(*settings, *layout);
        layout->GetVariable(language) = settings->get("language");
        layout->SetVariableInt(online_scores, online_scores_on(*settings, leaderboards) ? 1 : 0);
    }
    return entered && loaded;
}

void Welcome::Update()
{
    // A field chosen with a game controller is typed on the keyboard drawn on the screen.
    if (JX::Layout* layout = main_layout(); layout && keyboard_ && !sub_screen_open())
        if (const KeyboardField* field = player_field_to_type(*layout, manager->GetInput())) {
            // The field must be set before the keyboard opens, because its Enter reads the text of
            // field_ from this layout.
            keyboard_->edit(*field);
            open(ScreenKeyboard::id);
        }
    StateWithButtons::Update();
    JX::Layout* layout = main_layout();
    if (!layout)
        return;
    layout->SetVariableInt(sharing_on, sharing->IsConnected() ? 1 : 0);
    set_button_state("usefb", sharing->IsAvailable() ? 1 : 0);
    // What was missing is said until the player has typed it.
    if (missing_)
        missing_ = missing_player_detail(*settings);
    show_online_state(*layout, *manager, seen_sign_in_, missing_);
    set_button_state("back", 1);
    // While the parent is switching screens, no button is acted on and no setting is written.
    if (GameState* parent = Parent(); parent && parent->Children().IsSwitching())
        return;
    if (clicked("usefb")) {
        reset_button("usefb", false);
        toggle_sharing(*sharing);
    }
    if (clicked("back")) {
        reset_button("back", false);
        // Returning here skips write_settings for this frame.
        close();
        return;
    }
    write_settings(*layout);
    // The toggle has just changed the layout's value: apply what the player now sees.
    if (clicked("useonlinescores")) {
        reset_button("useonlinescores", false);
        // The result stays in missing_ and is re-read every frame at the check above until it
        // becomes null.
        missing_ = refuse_online_without_details(*layout, *settings);
        apply_online_setting(*settings, leaderboards);
    }
}

void Welcome::write_settings(JX::Layout& layout)
{
    write_player_settings(layout, *settings);
    // An empty language leaves the stored one as it is.
    if (!layout.GetVariable(language).empty())
        settings->set("language", layout.GetVariable(language).c_str());
    // Any nonzero layout value is stored as 1.
    settings->setInt(online_scores_setting, layout.GetVariable(online_scores).toInt() != 0 ? 1 : 0);
}

bool Welcome::HandleEvent(int code)
{
    // Every other code returns false and is left to other handlers.
    if (code != JX::Input::Code_Back)
        return false;
    // Over the keyboard drawn on the screen, Back is its Done and leaves the welcome open.
    if (sub_screen_open())
        return true;
    // Back is reported as handled even while the parent is switching, when no close happens.
    if (const GameState* parent = Parent(); !parent || !parent->Children().IsSwitching())
        close();
    return true;
}

void Welcome::Leave()
{
    // The online choice is applied however the screen closes, whether by back, Escape or by the
    // parent.
    apply_online_setting(*settings, leaderboards);
    StateWithButtons::Leave();
}

} // namespace Tolvik
