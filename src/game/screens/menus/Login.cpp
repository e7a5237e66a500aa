/*
 * Runs the sign-in screen: it fills the name and mail fields from the settings, writes them back
 * every frame, shows what is still missing and signs in when it leaves. A field chosen with a game
 * controller is edited on an on-screen keyboard opened as a sub-screen.
 */
#include "game/screens/menus/Login.h"

#include "app/GameManager.h"
#include "appcore/LocaleManager.h"
#include "appcore/Settings.h"
#include "game/screens/menus/OnlineSignIn.h"
#include "game/screens/menus/ScreenKeyboard.h"
#include "layout/Layout.h"

#include <new>

namespace Tolvik {

Login::Login()
    : StateWithButtons(id)
    , keyboard_(new (std::nothrow) ScreenKeyboard)
{
    flags |= Flag_Modal;
    // Registering the keyboard hands it to the child stack, which owns it from then on.
    Children().RegisterState(keyboard_);
    register_online_settings(*settings);
}

bool Login::Enter()
{
    const bool loaded
        = LoadLayouts("layout_enter_sub.xml", "layout_login.xml", "layout_exit_sub.xml", nullptr, nullptr);
    const bool entered = StateWithButtons::Enter();
    if (JX::Layout* layout = main_layout())
        copy_player_into_layout(*settings, *layout);
    return entered && loaded;
}

void Login::Update()
{
    // A field chosen with a game controller is typed on the keyboard drawn on the screen.
    if (JX::Layout* layout = main_layout(); layout && keyboard_ && !sub_screen_open())
        if (const KeyboardField* field = player_field_to_type(*layout, manager->GetInput())) {
            keyboard_->edit(*field);
            open(ScreenKeyboard::id);
        }
    StateWithButtons::Update();
    // Back stays enabled, so the player can always leave unfinished.
    set_button_state("back", 1);
    if (GameState* parent = Parent(); parent && parent->Children().IsSwitching())
        return;
    if (clicked("back")) {
        reset_button("back", false);
        close();
        return;
    }
    if (JX::Layout* layout = main_layout()) {
        write_player_settings(*layout, *settings);
        // Asks for what is still missing while the player types.
        const char* request = sign_in_request(*settings);
        layout->GetVariable("onlinestate") = request ? JX::LocaleManager::instance().textOf(request) : JX::TString();
    }
}

void Login::Leave()
{
    // Leaving applies the online setting after the typed name and mail have been written to the
    // settings.
    apply_online_setting(*settings, leaderboards);
    StateWithButtons::Leave();
}

} // namespace Tolvik
